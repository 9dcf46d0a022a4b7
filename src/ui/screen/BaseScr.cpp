/*
 * Runs the shared life of a stack screen: a first add that builds and lays out, a resume that
 * binds again and refreshes, and a removal that lets both bindings go. The bindings are the back
 * key and stage resizing; each is a handle that holds 0 while unbound, so binding twice or
 * releasing twice changes nothing. Resize listening needs a stage and quietly does nothing without
 * one.
 */
#include "ui/screen/BaseScr.h"

#include <stdexcept>

#include "App.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Stage.h"
#include "ui/screen/ScreenController.h"

BaseScr::~BaseScr() {
    // Nothing may call back into a screen that is gone.
    dropBackHandler();
    stopListeningToResize();
}

// The flag is set before initialize runs, so isInitialized() is already true inside it. Listening
// starts before the first layout call, which passes null because no event caused it.
void BaseScr::firstAdd() {
    initialized_ = true;
    initialize();
    listenToResize();
    onStageResize(nullptr);
    playEnterAnimations();
}

void BaseScr::onResume() {
    pushBackHandler();
    listenToResize();
    onStageResize(nullptr);
    playEnterAnimations();
    updateData();
}

void BaseScr::removed() {
    dropBackHandler();
    stopListeningToResize();
}

void BaseScr::gotoPreviousScreen() {
    if (auto screens = ScreenController::instance()) screens->goBack(true);
}

// Off the stage the size falls back to the design width times the draw scale, so callers get a
// usable number before the screen is added.
float BaseScr::width() {
    if (auto* st = stage()) return st->stageWidth();
    return static_cast<float>(App::DESIGN_W() * App::DRAW_SCALE_FACTOR());
}

float BaseScr::height() {
    if (auto* st = stage()) return st->stageHeight();
    return static_cast<float>(App::DESIGH_H * App::DRAW_SCALE_FACTOR());
}

void BaseScr::setWidth(float) { throw std::logic_error("You cannot modify the width and height of screens..."); }
void BaseScr::setHeight(float) { throw std::logic_error("You cannot modify the width and height of screens..."); }

void BaseScr::pushBackHandler() {
    if (backHandle_ || !App::hasInstance() || !App::_I_().screens) return;
    // A weak pointer keeps the handler from holding the screen alive; a press after the screen is
    // gone does nothing.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    backHandle_ = App::_I_().screens->addOnBackPressCallback([weak] {
        if (auto self = std::static_pointer_cast<BaseScr>(weak.lock())) self->gotoPreviousScreen();
    });
}

void BaseScr::dropBackHandler() {
    if (!backHandle_) return;
    if (App::hasInstance() && App::_I_().screens) App::_I_().screens->removeOnBackPressCallback(backHandle_);
    backHandle_ = 0;
}

void BaseScr::listenToResize() {
    auto* st = stage();
    if (resizeHandle_ || !st) return;
    // The stage is remembered so that the listener is later taken off this same one, whatever
    // stage() returns by then.
    resizeSource_ = st->weak_from_this();
    resizeHandle_ = st->addEventListener(platform::DisplayEvents::RESIZE, [this](platform::Event& e) {
        // The stage announces its size before the root scene has heard of it.
        if (auto* s = stage()) App::onStageResized(s->stageWidth(), s->stageHeight());
        onStageResize(&e);
    });
}

void BaseScr::stopListeningToResize() {
    if (auto src = resizeSource_.lock(); src && resizeHandle_) src->removeEventListener(resizeHandle_);
    resizeHandle_ = 0;
    resizeSource_.reset();
}

void BaseScr::dispose() {
    dropBackHandler();
    stopListeningToResize();
    Container::dispose();
}
