/*
 * Sets the process-wide runtime flag; an empty version and a thrown exception both count as no
 * native runtime.
 */
#include "Dev.h"

#include "platform/runtime/Runtime.h"

void Dev::detectNativeRuntime() {
    try {
        noNativeRuntime = platform::Runtime::version().empty();
    } catch (...) {
        noNativeRuntime = true;
    }
}
