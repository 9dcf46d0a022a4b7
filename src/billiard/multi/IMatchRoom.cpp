/*
 * Reads the arguments of a room message by position without trusting the sender's layout: a
 * position past the end or a value of another kind gives an empty result instead of an exception.
 * The log text is the exception to the kind check, since it accepts all four.
 */
#include "billiard/multi/IMatchRoom.h"

#include <sstream>

std::optional<std::int32_t> MatchRoomMessage::getInt(std::size_t i) const {
    if (i >= args.size()) return std::nullopt;
    if (const auto* v = std::get_if<std::int32_t>(&args[i])) return *v;
    return std::nullopt;
}

std::optional<double> MatchRoomMessage::getNumber(std::size_t i) const {
    if (i >= args.size()) return std::nullopt;
    if (const auto* v = std::get_if<double>(&args[i])) return *v;
    // Widening goes one way: an int 3 reads as 3.0 here, but getInt refuses a double 3.0.
    if (const auto* v = std::get_if<std::int32_t>(&args[i])) return static_cast<double>(*v);
    return std::nullopt;
}

std::optional<bool> MatchRoomMessage::getBoolean(std::size_t i) const {
    if (i >= args.size()) return std::nullopt;
    if (const auto* v = std::get_if<bool>(&args[i])) return *v;
    return std::nullopt;
}

const std::string* MatchRoomMessage::getString(std::size_t i) const {
    if (i >= args.size()) return nullptr;
    // The pointer leads into args, so it must not be kept once args changes or the message is
    // gone.
    return std::get_if<std::string>(&args[i]);
}

std::string MatchRoomMessage::argText(std::size_t i) const {
    if (i >= args.size()) return "";
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
            else {
                // Numbers take the stream's default six significant digits, so 0.123456789 is
                // shown as 0.123457.
                std::ostringstream s;
                s << v;
                return s.str();
            }
        },
        args[i]);
}
