/*
 * Typed reads of room message arguments: the positional getters check the index, then hand over to
 * the argument's own reader, so a missing argument and one of the wrong kind look the same to the
 * caller.
 */
#include "platform/multiplayer/RoomMessage.h"

namespace platform {

std::optional<std::int32_t> MessageArg::asInt() const {
    if (auto* v = std::get_if<std::int32_t>(&value_)) return *v;
    return std::nullopt;
}

std::optional<double> MessageArg::asNumber() const {
    if (auto* v = std::get_if<double>(&value_)) return *v;
    // The one conversion between kinds: a stored 3 reads as 3.0, exactly, since a double holds
    // every 32-bit int.
    if (auto* v = std::get_if<std::int32_t>(&value_)) return static_cast<double>(*v);
    return std::nullopt;
}

std::optional<bool> MessageArg::asBool() const {
    if (auto* v = std::get_if<bool>(&value_)) return *v;
    return std::nullopt;
}

// Points into the argument itself, so it must not outlive it.
const std::string* MessageArg::asString() const { return std::get_if<std::string>(&value_); }

std::optional<std::int32_t> RoomMessage::getInt(std::size_t i) const {
    return i < args.size() ? args[i].asInt() : std::nullopt;
}
std::optional<double> RoomMessage::getNumber(std::size_t i) const {
    return i < args.size() ? args[i].asNumber() : std::nullopt;
}
std::optional<bool> RoomMessage::getBoolean(std::size_t i) const {
    return i < args.size() ? args[i].asBool() : std::nullopt;
}
const std::string* RoomMessage::getString(std::size_t i) const {
    return i < args.size() ? args[i].asString() : nullptr;
}

} // namespace platform
