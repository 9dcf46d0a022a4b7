#pragma once
#include "platform/events/EventDispatcher.h"

// The dispatcher of the application-wide events (`App.events`): add and
// remove a listener, remove every listener of a type, dispatch a type with an
// optional payload, which every listener receives inside the dispatching call.
class AppEventDispatcher : public platform::EventDispatcher {
public:
    AppEventDispatcher();
    ~AppEventDispatcher() override;
};
