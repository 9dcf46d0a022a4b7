#include "platform/multiplayer/ColyseusProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace platform::colyseus {

namespace {

// A reader of the small part of MessagePack the rooms use: scalars and one
// flat array. It never recurses and checks every length against what is left.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool atEnd() const { return pos_ >= b_.size(); }
    std::size_t pos() const { return pos_; }

    std::optional<std::uint8_t> byte() {
        if (pos_ >= b_.size()) return std::nullopt;
        return static_cast<std::uint8_t>(b_[pos_++]);
    }
    std::optional<std::uint64_t> be(std::size_t n) {
        if (b_.size() - pos_ < n) return std::nullopt;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<std::uint8_t>(b_[pos_ + i]);
        pos_ += n;
        return v;
    }
    std::optional<std::string> raw(std::size_t n) {
        if (b_.size() - pos_ < n) return std::nullopt;
        std::string s(b_.substr(pos_, n));
        pos_ += n;
        return s;
    }

private:
    std::string_view b_;
    std::size_t pos_ = 0;
};

struct Scalar {
    enum class K { Int, Float, Bool, Str, Nil, ArrayHead, Other } k = K::Other;
    std::int64_t i = 0;
    bool intOverflow = false;  // an unsigned 64-bit value beyond int64
    double f = 0;
    bool b = false;
    std::string s;
    std::size_t count = 0;  // ArrayHead
};

// Reads one value; arrays give only their head. False when the bytes end early
// or a string is too long.
bool readValue(Reader& r, Scalar& out, std::string& why) {
    auto t = r.byte();
    if (!t) { why = "truncated"; return false; }
    const std::uint8_t c = *t;
    auto strOf = [&](std::uint64_t n) {
        if (n > MAX_STRING_BYTES) { why = "string too long"; return false; }
        auto s = r.raw(static_cast<std::size_t>(n));
        if (!s) { why = "truncated"; return false; }
        out.k = Scalar::K::Str;
        out.s = std::move(*s);
        return true;
    };
    auto num = [&](std::size_t n) -> std::optional<std::uint64_t> {
        auto v = r.be(n);
        if (!v) why = "truncated";
        return v;
    };
    if (c <= 0x7f) { out.k = Scalar::K::Int; out.i = c; return true; }
    if (c >= 0xe0) { out.k = Scalar::K::Int; out.i = static_cast<std::int8_t>(c); return true; }
    if ((c & 0xe0) == 0xa0) return strOf(c & 0x1f);
    if ((c & 0xf0) == 0x90) { out.k = Scalar::K::ArrayHead; out.count = c & 0x0f; return true; }
    switch (c) {
    case 0xc0: out.k = Scalar::K::Nil; return true;
    case 0xc2: out.k = Scalar::K::Bool; out.b = false; return true;
    case 0xc3: out.k = Scalar::K::Bool; out.b = true; return true;
    case 0xcc: case 0xcd: case 0xce: case 0xcf: {
        const std::size_t n = std::size_t{1} << (c - 0xcc);
        auto v = num(n);
        if (!v) return false;
        out.k = Scalar::K::Int;
        if (*v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) out.intOverflow = true;
        else out.i = static_cast<std::int64_t>(*v);
        return true;
    }
    case 0xd0: case 0xd1: case 0xd2: case 0xd3: {
        const std::size_t n = std::size_t{1} << (c - 0xd0);
        auto v = num(n);
        if (!v) return false;
        out.k = Scalar::K::Int;
        const unsigned bits = static_cast<unsigned>(n * 8);
        std::uint64_t u = *v;
        if (bits < 64 && (u >> (bits - 1)) & 1u) u |= ~std::uint64_t{0} << bits;  // sign-extend
        std::int64_t sv;
        std::memcpy(&sv, &u, sizeof sv);
        out.i = sv;
        return true;
    }
    case 0xca: {
        auto v = num(4);
        if (!v) return false;
        const auto u = static_cast<std::uint32_t>(*v);
        float fl;
        std::memcpy(&fl, &u, sizeof fl);
        out.k = Scalar::K::Float;
        out.f = fl;
        return true;
    }
    case 0xcb: {
        auto v = num(8);
        if (!v) return false;
        const std::uint64_t u = *v;
        std::memcpy(&out.f, &u, sizeof out.f);
        out.k = Scalar::K::Float;
        return true;
    }
    case 0xd9: case 0xda: case 0xdb: {
        auto n = num(std::size_t{1} << (c - 0xd9));
        return n && strOf(*n);
    }
    case 0xdc: case 0xdd: {
        auto n = num(c == 0xdc ? 2 : 4);
        if (!n) return false;
        out.k = Scalar::K::ArrayHead;
        out.count = static_cast<std::size_t>(std::min<std::uint64_t>(*n, std::numeric_limits<std::uint32_t>::max()));
        return true;
    }
    default: out.k = Scalar::K::Other; return true;  // maps, binaries, extensions
    }
}

Frame invalid(std::string why) {
    Frame f;
    f.kind = Frame::Kind::Invalid;
    f.text = std::move(why);
    return f;
}

bool toArg(const Scalar& s, MessageArg& out, std::string& why) {
    switch (s.k) {
    case Scalar::K::Int:
        if (s.intOverflow || s.i < std::numeric_limits<std::int32_t>::min() ||
            s.i > std::numeric_limits<std::int32_t>::max()) {
            // Beyond 32 bits an integer is carried as a number (JavaScript's
            // integers reach 2^53); an int read of it fails.
            if (s.intOverflow) { why = "integer out of range"; return false; }
            out = MessageArg::ofNumber(static_cast<double>(s.i));
            return true;
        }
        out = MessageArg::ofInt(static_cast<std::int32_t>(s.i));
        return true;
    case Scalar::K::Float:
        if (!std::isfinite(s.f)) { why = "number not finite"; return false; }
        out = MessageArg::ofNumber(s.f);
        return true;
    case Scalar::K::Bool: out = MessageArg::ofBool(s.b); return true;
    case Scalar::K::Str: out = MessageArg::ofString(s.s); return true;
    default: why = "argument of an unknown kind"; return false;
    }
}

Frame decodeRoomData(Reader& r) {
    Scalar type;
    std::string why;
    if (!readValue(r, type, why)) return invalid("message type: " + why);
    Frame f;
    f.kind = Frame::Kind::RoomData;
    if (type.k == Scalar::K::Str) {
        if (type.s.empty() || type.s.size() > MAX_TYPE_BYTES) return invalid("message type length");
        f.message.type = std::move(type.s);
    } else if (type.k == Scalar::K::Int && !type.intOverflow) {
        f.message.type = std::to_string(type.i);  // numeric types are not the game's; kept readable
    } else {
        return invalid("message type kind");
    }
    if (r.atEnd()) return f;
    Scalar head;
    if (!readValue(r, head, why)) return invalid("arguments: " + why);
    if (head.k == Scalar::K::Nil) {
        if (!r.atEnd()) return invalid("trailing bytes");
        return f;
    }
    if (head.k != Scalar::K::ArrayHead) {
        // A single payload value stands for one argument.
        MessageArg a = MessageArg::ofInt(0);
        if (!toArg(head, a, why)) return invalid(why);
        f.message.args.push_back(std::move(a));
    } else {
        if (head.count > MAX_ARGS) return invalid("too many arguments");
        f.message.args.reserve(head.count);
        for (std::size_t i = 0; i < head.count; ++i) {
            Scalar s;
            if (!readValue(r, s, why)) return invalid("argument: " + why);
            MessageArg a = MessageArg::ofInt(0);
            if (!toArg(s, a, why)) return invalid(why);
            f.message.args.push_back(std::move(a));
        }
    }
    if (!r.atEnd()) return invalid("trailing bytes");
    return f;
}

void putBe(std::string& o, std::uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) o.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void putString(std::string& o, const std::string& s) {
    const std::size_t n = s.size();
    if (n < 32) o.push_back(static_cast<char>(0xa0 | n));
    else if (n <= 0xff) { o.push_back(static_cast<char>(0xd9)); putBe(o, n, 1); }
    else if (n <= 0xffff) { o.push_back(static_cast<char>(0xda)); putBe(o, n, 2); }
    else { o.push_back(static_cast<char>(0xdb)); putBe(o, n, 4); }
    o += s;
}

void putInt(std::string& o, std::int64_t v) {
    if (v >= 0 && v <= 0x7f) o.push_back(static_cast<char>(v));
    else if (v < 0 && v >= -32) o.push_back(static_cast<char>(static_cast<std::int8_t>(v)));
    else if (v >= 0) { o.push_back(static_cast<char>(0xce)); putBe(o, static_cast<std::uint64_t>(v), 4); }
    else { o.push_back(static_cast<char>(0xd2)); putBe(o, static_cast<std::uint32_t>(static_cast<std::int32_t>(v)), 4); }
}

void putArgs(std::string& o, const std::vector<MessageArg>& args) {
    const std::size_t n = args.size();
    if (n < 16) o.push_back(static_cast<char>(0x90 | n));
    else { o.push_back(static_cast<char>(0xdc)); putBe(o, n, 2); }
    for (const auto& a : args) {
        switch (a.kind()) {
        case MessageArg::Kind::Int: putInt(o, *a.asInt()); break;
        case MessageArg::Kind::Number: {
            const double d = *a.asNumber();
            std::uint64_t u;
            std::memcpy(&u, &d, sizeof u);
            o.push_back(static_cast<char>(0xcb));
            putBe(o, u, 8);
            break;
        }
        case MessageArg::Kind::Bool: o.push_back(static_cast<char>(*a.asBool() ? 0xc3 : 0xc2)); break;
        case MessageArg::Kind::String: putString(o, *a.asString()); break;
        }
    }
}

} // namespace

Frame decodeFrame(std::string_view bytes) {
    if (bytes.empty()) return invalid("empty frame");
    if (bytes.size() > MAX_FRAME_BYTES) return invalid("frame too large");
    const auto code = static_cast<std::uint8_t>(bytes[0]);
    Reader r(bytes.substr(1));
    switch (code) {
    case JOIN_ROOM: {
        Frame f;
        f.kind = Frame::Kind::JoinRoom;
        auto n = r.byte();
        if (!n) return invalid("truncated join");
        auto token = r.raw(*n);
        if (!token) return invalid("truncated join");
        auto m = r.byte();
        if (!m) return invalid("truncated join");
        auto ser = r.raw(*m);
        if (!ser) return invalid("truncated join");
        f.reconnectionToken = std::move(*token);
        f.serializerId = std::move(*ser);
        return f;  // the serializer's handshake bytes that may follow are not used
    }
    case ERROR: {
        Scalar c, t;
        std::string why;
        if (!readValue(r, c, why) || c.k != Scalar::K::Int || c.intOverflow) return invalid("error code");
        Frame f;
        f.kind = Frame::Kind::Error;
        f.errorCode = static_cast<int>(std::clamp<std::int64_t>(c.i, -1000000, 1000000));
        if (!r.atEnd()) {
            if (!readValue(r, t, why) || t.k != Scalar::K::Str) return invalid("error text");
            f.text = std::move(t.s);
        }
        return f;
    }
    case ROOM_DATA: return decodeRoomData(r);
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

std::string encodeRoomData(const RoomMessage& message) {
    std::string o(1, static_cast<char>(ROOM_DATA));
    putString(o, message.type);
    putArgs(o, message.args);
    return o;
}

std::string encodeServerRoomData(const RoomMessage& message) {
    std::string o(1, static_cast<char>(ROOM_DATA));
    putString(o, message.type);
    if (!message.args.empty()) putArgs(o, message.args);
    return o;
}

std::string encodeServerJoin(const std::string& reconnectionToken, const std::string& serializerId) {
    std::string o(1, static_cast<char>(JOIN_ROOM));
    o.push_back(static_cast<char>(std::min<std::size_t>(reconnectionToken.size(), 255)));
    o += reconnectionToken.substr(0, 255);
    o.push_back(static_cast<char>(std::min<std::size_t>(serializerId.size(), 255)));
    o += serializerId.substr(0, 255);
    return o;
}

std::string encodeServerError(int code, const std::string& text) {
    std::string o(1, static_cast<char>(ERROR));
    putInt(o, code);
    putString(o, text);
    return o;
}

} // namespace platform::colyseus
