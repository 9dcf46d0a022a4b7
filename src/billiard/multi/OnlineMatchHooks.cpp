/*
 * Defines the three hooks, shared by the whole program and empty until a function is assigned to
 * them.
 */
#include "billiard/multi/OnlineMatchHooks.h"

std::function<OnlineMatchHooks::Parts(PoolGame&, const std::shared_ptr<MatchJoiner>&)> OnlineMatchHooks::makeParts;
std::function<std::shared_ptr<PlayerController>(PoolGame&)> OnlineMatchHooks::makeRemoteController;
std::function<std::shared_ptr<IMatchRoom>(const std::shared_ptr<MatchJoiner>&)> OnlineMatchHooks::roomOf;
