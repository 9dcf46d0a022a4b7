#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One typed argument of a room message. The four kinds stay apart on the
// wire and in memory: an int is never read as a bool or a text.
class MessageArg {
public:
    enum class Kind { Int, Number, Bool, String };

    static MessageArg ofInt(std::int32_t v) { return MessageArg(Value(std::in_place_index<0>, v)); }
    static MessageArg ofNumber(double v) { return MessageArg(Value(std::in_place_index<1>, v)); }
    static MessageArg ofBool(bool v) { return MessageArg(Value(std::in_place_index<2>, v)); }
    static MessageArg ofString(std::string v) { return MessageArg(Value(std::in_place_index<3>, std::move(v))); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    std::optional<std::int32_t> asInt() const;
    // A number; an int reads as a number too (senders that cannot tell 3 from 3.0).
    std::optional<double> asNumber() const;
    std::optional<bool> asBool() const;
    const std::string* asString() const;

    bool operator==(const MessageArg& o) const { return value_ == o.value_; }

private:
    using Value = std::variant<std::int32_t, double, bool, std::string>;
    explicit MessageArg(Value v) : value_(std::move(v)) {}
    Value value_;
};

// A room message: its type and its arguments in order.
struct RoomMessage {
    std::string type;
    std::vector<MessageArg> args;

    RoomMessage() = default;
    explicit RoomMessage(std::string t, std::vector<MessageArg> a = {}) : type(std::move(t)), args(std::move(a)) {}

    std::size_t length() const { return args.size(); }
    // Typed reads by position: none when the argument is missing or of another kind.
    std::optional<std::int32_t> getInt(std::size_t i) const;
    std::optional<double> getNumber(std::size_t i) const;
    std::optional<bool> getBoolean(std::size_t i) const;
    const std::string* getString(std::size_t i) const;

    RoomMessage& add(std::int32_t v) { args.push_back(MessageArg::ofInt(v)); return *this; }
    RoomMessage& add(double v) { args.push_back(MessageArg::ofNumber(v)); return *this; }
    RoomMessage& add(bool v) { args.push_back(MessageArg::ofBool(v)); return *this; }
    RoomMessage& add(std::string v) { args.push_back(MessageArg::ofString(std::move(v))); return *this; }
    RoomMessage& add(const char* v) { args.push_back(MessageArg::ofString(v)); return *this; }

    bool operator==(const RoomMessage& o) const { return type == o.type && args == o.args; }
};

} // namespace platform
