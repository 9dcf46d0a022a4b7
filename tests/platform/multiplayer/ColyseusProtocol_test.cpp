/*
 * Pins down the byte format of room frames: a leading code, then for room data a MessagePack type
 * string and the arguments. Messages are encoded in both the client and the server form and
 * decoded back, while other frames are spelled out byte by byte. Typed getters must answer empty
 * on a mismatch rather than convert, except that an int also reads as a number. The malformed
 * frames must decode to Invalid with a reason and no arguments, so that half a message is not
 * acted on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/multiplayer/ColyseusProtocol.h"

using namespace platform;
using namespace platform::colyseus;

namespace {

// Takes ints so that values above 0x7f can be listed without a narrowing error, and keeps zero
// bytes, which would end a plain C string.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}

std::string f64(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    std::string s(1, static_cast<char>(0xcb));
    for (int i = 7; i >= 0; --i) s.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
    return s;
}

} // namespace

TEST(ColyseusProtocol, EveryArgumentKindRoundTripsApart) {
    RoomMessage m("turnStart");
    // These values straddle the MessagePack size classes: 127 and -1 fit in a single byte, -33 is
    // just below the one-byte range, and the 70000-byte string is too long for a 16-bit length.
    m.add(std::int32_t{0}).add(std::int32_t{-1}).add(std::int32_t{127}).add(std::int32_t{-33});
    m.add(std::numeric_limits<std::int32_t>::max()).add(std::numeric_limits<std::int32_t>::min());
    m.add(3.0).add(-0.5).add(1e300).add(true).add(false).add("").add(std::string(70000, 'x')).add("\xd8\xb3\xd9\x84");
    for (const std::string& frame : {encodeRoomData(m), encodeServerRoomData(m)}) {
        Frame f = decodeFrame(frame);
        ASSERT_EQ(f.kind, Frame::Kind::RoomData) << f.text;
        EXPECT_EQ(f.message, m);
    }
    // An integral number stays a number; an int reads as a number too, never as a bool or text.
    Frame f = decodeFrame(encodeRoomData(m));
    EXPECT_EQ(f.message.args[6].kind(), MessageArg::Kind::Number);
    EXPECT_FALSE(f.message.getInt(6));
    EXPECT_EQ(f.message.getNumber(0), 0.0);
    EXPECT_FALSE(f.message.getBoolean(0));
    EXPECT_EQ(f.message.getString(0), nullptr);
    EXPECT_FALSE(f.message.getInt(99));
}

TEST(ColyseusProtocol, MessagesWithoutArgumentsAndServerFrames) {
    Frame none = decodeFrame(encodeServerRoomData(RoomMessage("ping")));
    ASSERT_EQ(none.kind, Frame::Kind::RoomData);
    EXPECT_EQ(none.message.type, "ping");
    EXPECT_TRUE(none.message.args.empty());
    // A nil in place of the argument array is accepted, though a nil inside the array makes the
    // frame invalid.
    EXPECT_EQ(decodeFrame(bytes({13, 0xa4, 'p', 'i', 'n', 'g', 0xc0})).kind, Frame::Kind::RoomData);
    // One bare payload value is one argument (what a room sends with `send(type, true)`).
    Frame single = decodeFrame(bytes({13, 0xa1, 's', 0xc3}));
    ASSERT_EQ(single.kind, Frame::Kind::RoomData);
    EXPECT_EQ(single.message.getBoolean(0), true);

    // Bytes after the serializer id do not spoil a join frame, unlike trailing bytes after room
    // data.
    Frame join = decodeFrame(encodeServerJoin("tok", "none") + "handshake");
    ASSERT_EQ(join.kind, Frame::Kind::JoinRoom);
    EXPECT_EQ(join.reconnectionToken, "tok");
    EXPECT_EQ(join.serializerId, "none");

    Frame err = decodeFrame(encodeServerError(4212, "no such room"));
    ASSERT_EQ(err.kind, Frame::Kind::Error);
    EXPECT_EQ(err.errorCode, 4212);
    EXPECT_EQ(err.text, "no such room");

    // Code 14 is skipped quietly, whereas an unknown code such as 99 is Invalid.
    EXPECT_EQ(decodeFrame(bytes({14, 1, 2, 3})).kind, Frame::Kind::Ignored);
    EXPECT_EQ(encodeJoinAck(), bytes({10}));
    EXPECT_EQ(encodeLeave(), bytes({12}));
}

TEST(ColyseusProtocol, IntegersBeyondThirtyTwoBitsAreNumbersAndNeverInts) {
    // uint32 0xffffffff and int64 -2^40 arrive as numbers; an int read fails.
    Frame f = decodeFrame(bytes({13, 0xa1, 'x', 0x92, 0xce, 0xff, 0xff, 0xff, 0xff, 0xd3, 0xff, 0xff, 0xff, 0x00, 0, 0, 0, 0}));
    ASSERT_EQ(f.kind, Frame::Kind::RoomData) << f.text;
    EXPECT_FALSE(f.message.getInt(0));
    EXPECT_EQ(f.message.getNumber(0), 4294967295.0);
    EXPECT_EQ(f.message.getNumber(1), -1099511627776.0);
    // int8/int16 and uint8/uint16 forms keep their sign.
    Frame g = decodeFrame(bytes({13, 0xa1, 'x', 0x94, 0xd0, 0x80, 0xd1, 0xff, 0x00, 0xcc, 0xff, 0xcd, 0x01, 0x00}));
    ASSERT_EQ(g.kind, Frame::Kind::RoomData);
    EXPECT_EQ(g.message.getInt(0), -128);
    EXPECT_EQ(g.message.getInt(1), -256);
    // The byte 0xff was sent as unsigned, so it must not come back as -1.
    EXPECT_EQ(g.message.getInt(2), 255);
    EXPECT_EQ(g.message.getInt(3), 256);
}

// The name becomes part of the test's name, so it must be unique and use only letters and digits.
struct BadFrame {
    const char* name;
    std::string frame;
};

class ColyseusBadFrames : public testing::TestWithParam<BadFrame> {};

TEST_P(ColyseusBadFrames, AreUnreadableAsAWhole) {
    Frame f = decodeFrame(GetParam().frame);
    EXPECT_EQ(f.kind, Frame::Kind::Invalid);
    EXPECT_FALSE(f.text.empty());
    // In ArrayShorterThanSaid two good arguments precede the fault, and they must be dropped as
    // well.
    EXPECT_TRUE(f.message.args.empty());
}

// Each frame should fail for its named reason alone. TooManyArguments really carries the 65 values
// its count 0x0041 announces, so only the count can refuse it. The string lengths are written by
// hand: 0x00100001 is 1048577 and must be kept equal to MAX_STRING_BYTES + 1 if that constant
// changes, or the case would test a length mismatch instead. HugeArrayCount announces 4294967295
// values and holds none, so a count cannot be trusted for allocation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColyseusBadFrames,
    testing::Values(
        BadFrame{"Empty", ""},
        BadFrame{"UnknownCode", bytes({99})},
        BadFrame{"TypeMissing", bytes({13})},
        BadFrame{"TypeTruncated", bytes({13, 0xa5, 'p', 'i'})},
        BadFrame{"TypeEmpty", bytes({13, 0xa0})},
        BadFrame{"TypeOfWrongKind", bytes({13, 0xc3})},
        BadFrame{"NaN", bytes({13, 0xa1, 'x', 0x91}) + f64(std::nan(""))},
        BadFrame{"Infinity", bytes({13, 0xa1, 'x', 0x91}) + f64(std::numeric_limits<double>::infinity())},
        BadFrame{"NilArgument", bytes({13, 0xa1, 'x', 0x91, 0xc0})},
        BadFrame{"MapArgument", bytes({13, 0xa1, 'x', 0x91, 0x80})},
        BadFrame{"NestedArray", bytes({13, 0xa1, 'x', 0x91, 0x91, 0x01})},
        BadFrame{"BinaryArgument", bytes({13, 0xa1, 'x', 0x91, 0xc4, 0x01, 0x00})},
        BadFrame{"ArrayShorterThanSaid", bytes({13, 0xa1, 'x', 0x93, 0x01, 0x02})},
        BadFrame{"TooManyArguments", bytes({13, 0xa1, 'x', 0xdc, 0x00, 0x41}) + std::string(65, '\x01')},
        BadFrame{"HugeArrayCount", bytes({13, 0xa1, 'x', 0xdd, 0xff, 0xff, 0xff, 0xff})},
        BadFrame{"StringLongerThanFrame", bytes({13, 0xa1, 'x', 0x91, 0xdb, 0x7f, 0xff, 0xff, 0xff, 'a'})},
        BadFrame{"TrailingBytes", bytes({13, 0xa1, 'x', 0x90, 0x01})},
        BadFrame{"UnsignedBeyondInt64", bytes({13, 0xa1, 'x', 0x91, 0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff})},
        BadFrame{"ArgumentsNestedDeep", bytes({13, 0xa1, 'x'}) + std::string(20000, '\x91') + bytes({0x01})},
        BadFrame{"StringOverTheLimit", bytes({13, 0xa1, 'x', 0x91, 0xdb, 0x00, 0x10, 0x00, 0x01}) +
                                           std::string(MAX_STRING_BYTES + 1, 'a')},
        BadFrame{"TypeOverTheLimit", bytes({13, 0xda, 0x01, 0x01}) + std::string(257, 't') + bytes({0x90})},
        BadFrame{"JoinTruncated", bytes({10, 5, 'a'})},
        BadFrame{"ErrorWithoutCode", bytes({11})},
        BadFrame{"ErrorTextOfWrongKind", bytes({11, 0x01, 0xc3})}),
    [](const testing::TestParamInfo<BadFrame>& info) { return std::string(info.param.name); });
