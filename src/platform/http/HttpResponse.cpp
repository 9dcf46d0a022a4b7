/*
 * Turns a failure kind into a fixed lower-case name; a value outside the enum falls back to
 * "other".
 */
#include "platform/http/HttpResponse.h"

namespace platform {

const char* toString(HttpFailure failure) {
    switch (failure) {
    case HttpFailure::None: return "none";
    case HttpFailure::InputOutput: return "input/output";
    case HttpFailure::Security: return "security";
    case HttpFailure::Other: return "other";
    }
    return "other";
}

} // namespace platform
