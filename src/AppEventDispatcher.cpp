/*
 * Defines the defaulted constructor and destructor out of line; dispatching itself comes from the
 * base class.
 */
#include "AppEventDispatcher.h"

AppEventDispatcher::AppEventDispatcher() = default;
AppEventDispatcher::~AppEventDispatcher() = default;
