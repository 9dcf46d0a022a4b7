#pragma once
#include <string>

// The test driver's "friends" commands (debug builds' --drive), answered as one report line:
// - "friends state": {"me":{id,u},"current":[{id,u,o}],"toMe":[..],"byMe":[..],"newRequests":bool,
//   "unread":[ids],"chatUnread":bool}
// - "friends lines": the lines the open conversation shows, oldest first:
//   {"friend":id,"lines":[{"w","m","mine"}]}, or {"friend":-1} without one.
// - "friends card": the challenge card shown, {"message","user","ok","cancel"}, or {} without one.
std::string friendsDriverCommand(const std::string& args);
