/*
 * Passes a message to the overlay, or logs it without one.
 */
#include "toast.h"

#include "App.h"
#include "Log.h"

void toast(const std::string& text, int length) {
    if (auto overlay = App::_I_().overlay) overlay->toast(text, length);
    else Log::ee("toast without an overlay: $$", text);
}
