/*
 * Reads one room frame into a checked Frame, and builds the bytes of outgoing frames.
 * decodeFrame() takes the first byte as the code and passes the rest to the decoder for it. The
 * MessagePack decoders pull one value at a time with next(), which moves their offset on, and
 * toArg() turns wire values into message arguments. A failed check gives a Frame of kind Invalid
 * with a reason rather than an exception. The encoders write the code byte first, and Writer packs
 * the MessagePack part. Nothing is kept between calls.
 */
#include "platform/multiplayer/ColyseusProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <msgpack.hpp>

namespace platform::colyseus {

namespace {

// The rooms send scalars and one flat array of them. The limits refuse
// anything larger before the reader builds it: no nesting below the argument
// array, no maps, binaries or extensions, at most MAX_ARGS arguments and
// strings of at most `maxString` bytes.
msgpack::unpack_limit limits(std::size_t maxString, std::size_t depth) {
    // The arguments run array, map, string, binary, extension, depth. Depth 0 refuses even an
    // outer array, as the message type needs; depth 1 lets in the argument array and nothing
    // nested in it. An empty map or binary can still pass a limit of 0, so the callers check the
    // kind as well.
    return msgpack::unpack_limit(MAX_ARGS, 0, maxString, 0, 0, depth);
}

// The next MessagePack value of `bytes` from `offset` (moved past it), or
// none with the reason. The reader keeps its own stack, so no input makes it
// recurse.
std::optional<msgpack::object_handle> next(std::string_view bytes, std::size_t& offset,
                                           const msgpack::unpack_limit& limit, std::string& why) {
    // The order of the handlers matters: the string and array errors derive from size_overflow, so
    // they must come before it. What is left for size_overflow is a map, binary, extension or
    // nesting past its limit.
    try {
        // The handle owns the memory its object points into, so callers keep it for as long as
        // they read the object.
        return msgpack::unpack(bytes.data(), bytes.size(), offset, nullptr, nullptr, limit);
    } catch (const msgpack::insufficient_bytes&) {
        why = "truncated";
    } catch (const msgpack::str_size_overflow&) {
        why = "string too long";
    } catch (const msgpack::array_size_overflow&) {
        why = "too many arguments";
    } catch (const msgpack::size_overflow&) {
        why = "argument of an unknown kind";
    } catch (const std::exception&) {
        why = "unreadable";
    }
    return std::nullopt;
}

Frame invalid(std::string why) {
    Frame f;
    f.kind = Frame::Kind::Invalid;
    f.text = std::move(why);
    return f;
}

// Fills `out` on success only; on false it is as it was and `why` holds the reason.
bool toArg(const msgpack::object& o, MessageArg& out, std::string& why) {
    using msgpack::type::object_type;
    switch (o.type) {
    // 2147483647 still becomes an int, 2147483648 becomes a number, and anything above the signed
    // 64-bit maximum is refused.
    case object_type::POSITIVE_INTEGER:
        if (o.via.u64 > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            why = "integer out of range";
            return false;
        }
        // Beyond 32 bits an integer is carried as a number (JavaScript's
        // integers reach 2^53); an int read of it fails.
        if (o.via.u64 > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            out = MessageArg::ofNumber(static_cast<double>(o.via.u64));
        else
            out = MessageArg::ofInt(static_cast<std::int32_t>(o.via.u64));
        return true;
    case object_type::NEGATIVE_INTEGER:
        // -2147483648 is the last value kept as an int; -2147483649 becomes a number.
        if (o.via.i64 < std::numeric_limits<std::int32_t>::min())
            out = MessageArg::ofNumber(static_cast<double>(o.via.i64));
        else
            out = MessageArg::ofInt(static_cast<std::int32_t>(o.via.i64));
        return true;
    case object_type::FLOAT32:
    case object_type::FLOAT64:
        // The reader widens 32-bit floats, so f64 is valid for both kinds. NaN and the infinities
        // are refused.
        if (!std::isfinite(o.via.f64)) {
            why = "number not finite";
            return false;
        }
        out = MessageArg::ofNumber(o.via.f64);
        return true;
    case object_type::BOOLEAN: out = MessageArg::ofBool(o.via.boolean); return true;
    case object_type::STR: out = MessageArg::ofString(std::string(o.via.str.ptr, o.via.str.size)); return true;
    // A nil inside the array ends here too, unlike a nil that stands for the whole payload.
    default: why = "argument of an unknown kind"; return false;
    }
}

// The body is a type and at most one payload value. Either the whole message is read or the result
// is Invalid, so no caller sees half the arguments.
Frame decodeRoomData(std::string_view body) {
    std::size_t offset = 0;
    std::string why;
    auto type = next(body, offset, limits(MAX_TYPE_BYTES, 0), why);
    if (!type) return invalid("message type: " + why);
    Frame f;
    f.kind = Frame::Kind::RoomData;
    const msgpack::object& t = type->get();
    if (t.type == msgpack::type::STR) {
        if (t.via.str.size == 0) return invalid("message type length");
        f.message.type.assign(t.via.str.ptr, t.via.str.size);
    } else if (t.type == msgpack::type::POSITIVE_INTEGER &&
               t.via.u64 <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        f.message.type = std::to_string(t.via.u64);  // numeric types are not the game's; kept readable
    } else if (t.type == msgpack::type::NEGATIVE_INTEGER) {
        f.message.type = std::to_string(t.via.i64);
    } else {
        return invalid("message type kind");
    }
    // A type alone is a message without arguments, which is how encodeServerRoomData() writes one.
    if (offset >= body.size()) return f;
    auto payload = next(body, offset, limits(MAX_STRING_BYTES, 1), why);
    if (!payload) return invalid("arguments: " + why);
    if (offset != body.size()) return invalid("trailing bytes");
    const msgpack::object& p = payload->get();
    if (p.type == msgpack::type::NIL) return f;
    MessageArg a = MessageArg::ofInt(0);
    if (p.type != msgpack::type::ARRAY) {
        // A single payload value stands for one argument.
        if (!toArg(p, a, why)) return invalid(why);
        f.message.args.push_back(std::move(a));
        return f;
    }
    f.message.args.reserve(p.via.array.size);
    for (std::uint32_t i = 0; i < p.via.array.size; ++i) {
        if (!toArg(p.via.array.ptr[i], a, why)) {
            f.message.args.clear();
            return invalid(why);
        }
        f.message.args.push_back(std::move(a));
    }
    return f;
}

Frame decodeError(std::string_view body) {
    std::size_t offset = 0;
    std::string why;
    auto code = next(body, offset, limits(MAX_STRING_BYTES, 0), why);
    if (!code) return invalid("error code");
    const msgpack::object& c = code->get();
    Frame f;
    f.kind = Frame::Kind::Error;
    // Clamped before the narrowing to int: 5000000 becomes 1000000 and -5000000 becomes -1000000.
    if (c.type == msgpack::type::POSITIVE_INTEGER)
        f.errorCode = static_cast<int>(std::min<std::uint64_t>(c.via.u64, 1000000));
    else if (c.type == msgpack::type::NEGATIVE_INTEGER)
        f.errorCode = static_cast<int>(std::max<std::int64_t>(c.via.i64, -1000000));
    else
        return invalid("error code");
    if (offset < body.size()) {
        auto text = next(body, offset, limits(MAX_STRING_BYTES, 0), why);
        if (!text || text->get().type != msgpack::type::STR) return invalid("error text");
        f.text.assign(text->get().via.str.ptr, text->get().via.str.size);
    }
    return f;
}

// The join frame is not MessagePack: two byte-counted texts.
Frame decodeJoin(std::string_view body) {
    // Reads a count byte and that many bytes, then drops both from `body`, so the call order is
    // the field order. The bytes 3 a b c 2 x y give "abc" and "xy". The count goes through an
    // unsigned type, or 200 would turn negative where char is signed.
    auto counted = [&body](std::string& out) {
        if (body.empty()) return false;
        const std::size_t n = static_cast<std::uint8_t>(body[0]);
        if (body.size() - 1 < n) return false;
        out.assign(body.substr(1, n));
        body.remove_prefix(1 + n);
        return true;
    };
    Frame f;
    f.kind = Frame::Kind::JoinRoom;
    if (!counted(f.reconnectionToken) || !counted(f.serializerId)) return invalid("truncated join");
    return f;  // the serializer's handshake bytes that may follow are not used
}

// Builds one frame by chained calls; their order is the order on the wire, so it has to match what
// the decoders read.
class Writer {
public:
    explicit Writer(Code code) { buffer_.write(reinterpret_cast<const char*>(&code), 1); }
    Writer& text(const std::string& s) {
        packer_.pack_str(static_cast<std::uint32_t>(s.size()));
        packer_.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
        return *this;
    }
    Writer& integer(std::int64_t v) {
        packer_.pack_int64(v);
        return *this;
    }
    Writer& args(const std::vector<MessageArg>& args) {
        packer_.pack_array(static_cast<std::uint32_t>(args.size()));
        for (const auto& a : args) {
            switch (a.kind()) {
            case MessageArg::Kind::Int: packer_.pack_int32(*a.asInt()); break;
            case MessageArg::Kind::Number: number(*a.asNumber()); break;
            case MessageArg::Kind::Bool: *a.asBool() ? packer_.pack_true() : packer_.pack_false(); break;
            case MessageArg::Kind::String: text(*a.asString()); break;
            }
        }
        return *this;
    }
    std::string bytes() const { return std::string(buffer_.data(), buffer_.size()); }

private:
    // Always a 64-bit float: the packer writes whole values as integers,
    // which the reader would take for ints, so a number would not stay one.
    void number(double d) {
        // 0xcb marks a 64-bit float and the bytes follow highest first: 1.0 is written cb 3f f0
        // and then six zero bytes.
        std::uint64_t u = 0;
        std::memcpy(&u, &d, sizeof u);
        char b[9] = {static_cast<char>(0xcb)};
        for (int i = 0; i < 8; ++i) b[1 + i] = static_cast<char>((u >> (56 - 8 * i)) & 0xff);
        buffer_.write(b, sizeof b);
    }

    // Declared before packer_, which is initialized with a reference to it.
    msgpack::sbuffer buffer_;
    msgpack::packer<msgpack::sbuffer> packer_{buffer_};
};

} // namespace

Frame decodeFrame(std::string_view bytes) {
    if (bytes.empty()) return invalid("empty frame");
    if (bytes.size() > MAX_FRAME_BYTES) return invalid("frame too large");
    const auto code = static_cast<std::uint8_t>(bytes[0]);
    const std::string_view body = bytes.substr(1);
    switch (code) {
    case JOIN_ROOM: return decodeJoin(body);
    case ERROR: return decodeError(body);
    case ROOM_DATA: return decodeRoomData(body);
    // Known frames whose content is not read. Ignored keeps them apart from Invalid, which the
    // room socket logs.
    case ROOM_STATE:
    case ROOM_STATE_PATCH:
    case ROOM_DATA_BYTES:
    case LEAVE_ROOM: {
        Frame f;
        f.kind = Frame::Kind::Ignored;
        return f;
    }
    default: return invalid("unknown frame code");
    }
}

std::string encodeJoinAck() { return std::string(1, static_cast<char>(JOIN_ROOM)); }
std::string encodeLeave() { return std::string(1, static_cast<char>(LEAVE_ROOM)); }

// The array is written even when empty, so a client message has both parts.
std::string encodeRoomData(const RoomMessage& message) {
    return Writer(ROOM_DATA).text(message.type).args(message.args).bytes();
}

std::string encodeServerRoomData(const RoomMessage& message) {
    Writer w(ROOM_DATA);
    w.text(message.type);
    if (!message.args.empty()) w.args(message.args);
    return w.bytes();
}

// Each length has to fit its count byte, so a text of 300 bytes is cut to its first 255.
std::string encodeServerJoin(const std::string& reconnectionToken, const std::string& serializerId) {
    std::string o(1, static_cast<char>(JOIN_ROOM));
    o.push_back(static_cast<char>(std::min<std::size_t>(reconnectionToken.size(), 255)));
    o += reconnectionToken.substr(0, 255);
    o.push_back(static_cast<char>(std::min<std::size_t>(serializerId.size(), 255)));
    o += serializerId.substr(0, 255);
    return o;
}

std::string encodeServerError(int code, const std::string& text) {
    return Writer(ERROR).integer(code).text(text).bytes();
}

} // namespace platform::colyseus
