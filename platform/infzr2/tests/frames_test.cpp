// The local endpoints' frames: what either end accepts, and that nothing malformed is read past
// its end or makes a huge allocation.
#include "frames.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace infzr2::detail;

Binary Bytes(std::initializer_list<std::uint8_t> bytes) { return Binary(bytes); }

Binary Join(std::vector<Binary> parts) {
  Binary all;
  for (const Binary& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Copies the value's four bytes in host byte order. The cases below use it for lengths and counts
// inside hand-built frames.
Binary Word(std::uint32_t value) {
  Binary bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

// Returns the code of the last layer of a thrown Error, or 0 when the action returns normally.
std::uint32_t CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.Layers().back().code;
  }
  return 0;
}

TEST(Frames, RequestsReadWholeAndNothingElse) {
  // A create request carries a class id then an interface id. A call carries an object id, a
  // method number and an argument blob. Parsing must give back each field exactly.
  const Binary create = FrameWriter(FrameKind::kCreate).Text(L"CID_A").Text(L"IID_B").Payload();
  Request parsed = ParseRequest(create);
  EXPECT_EQ(parsed.kind, FrameKind::kCreate);
  EXPECT_EQ(parsed.classId, L"CID_A");
  EXPECT_EQ(parsed.interfaceId, L"IID_B");
  const Binary call = FrameWriter(FrameKind::kCall).U32(7).U32(2).Bytes({1, 2, 3}).Payload();
  parsed = ParseRequest(call);
  EXPECT_EQ(parsed.objectId, 7u);
  EXPECT_EQ(parsed.method, 2u);
  EXPECT_EQ(parsed.arguments, Bytes({1, 2, 3}));

  // Each payload is a kind byte that is unknown or belongs to answers, a valid call cut short or
  // with one extra byte, or a length larger than what follows. Each must raise kBadFrame instead
  // of being read past its end.
  struct Case {
    const char* what;
    Binary payload;
  } malformed[] = {
      {"empty", {}},
      {"unknown kind", Bytes({9, 0, 0, 0, 0})},
      {"an answer's kind", Join({Bytes({0x80}), Word(1)})},
      {"a call cut short", Binary(call.begin(), call.end() - 1)},
      {"a byte too many", Join({call, Bytes({0})})},
      {"a text longer than the frame", Join({Bytes({1}), Word(0x40000000)})},
      {"bytes longer than the frame",
       Join({Bytes({2}), Word(1), Word(1), Word(0xFFFFFFFF), Bytes({1})})},
      {"a release without its object", Bytes({5, 1, 0})},
  };
  for (const Case& c : malformed) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodeOf([&] { ParseRequest(c.payload); }), kBadFrame);
  }
}

TEST(Frames, AnswersCarryRepliesErrorsWithAllLayersAndRefusals) {
  // A reply frame answers with the bytes written after its kind: one U8 of 1 comes back as the
  // single byte 1.
  EXPECT_EQ(ParseAnswer(FrameWriter(FrameKind::kReply).U8(1).Payload(), L"E"), Bytes({1}));

  Error sent(0x80070005, L"denied", true);
  sent.AddInternalErrorLayerV(L"not-impl", 0xE7210001, L"optdesk", {});
  try {
    // A failure frame carries every layer of the error. ParseAnswer rethrows them in the same
    // order, with code, text, flag and tag unchanged.
    ParseAnswer(FrameWriter(FrameKind::kFailure).Layers(sent).Payload(), L"E");
    ADD_FAILURE() << "no error";
  } catch (const Error& received) {
    ASSERT_EQ(received.Layers().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(received.Layers()[i].code, sent.Layers()[i].code);
      EXPECT_EQ(received.Layers()[i].text, sent.Layers()[i].text);
      EXPECT_EQ(received.Layers()[i].flag, sent.Layers()[i].flag);
      EXPECT_EQ(received.Layers()[i].tag, sent.Layers()[i].tag);
    }
  }
  try {
    // A refusal becomes an error holding kServerUnavailable, and its formatted text includes the
    // reason the frame carried.
    ParseAnswer(FrameWriter(FrameKind::kRefused).Text(L"busy").Payload(), L"E");
    ADD_FAILURE() << "no error";
  } catch (const Error& refused) {
    EXPECT_TRUE(refused.HasCode(kServerUnavailable));
    EXPECT_NE(refused.Format().find(L"busy"), std::wstring::npos);
  }

  const Binary oneLayer = FrameWriter(FrameKind::kFailure).Layers(Error(1, L"x")).Payload();
  // The copy keeps every length valid. Setting the byte at offset 17, the first layer's flag, to 2
  // leaves only the flag check to reject it.
  Binary badFlag = oneLayer;
  badFlag[1 + 4 + 4 + 4 + 4] = 2;  // kind, count, code, text length, its one code point
  struct Case {
    const char* what;
    Binary payload;
  } malformed[] = {
      {"empty", {}},
      {"a request's kind", Bytes({1})},
      {"too many layers", Join({Bytes({0x81}), Word(65)})},
      {"a flag that is neither 0 nor 1", badFlag},
      {"a failure cut short", Binary(oneLayer.begin(), oneLayer.end() - 1)},
  };
  // The layer count of 65 is refused, and so is a valid one-layer failure missing its last byte.
  for (const Case& c : malformed) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodeOf([&] { ParseAnswer(c.payload, L"E"); }), kBadFrame);
  }
}

TEST(Frames, AStreamEndsBetweenFramesBreaksInsideOneAndRefusesHugeLengths) {
  struct Case {
    const char* what;
    Binary stream;
    std::size_t frames;
    std::uint32_t code;  // 0: a clean end after the frames
  } cases[] = {
      {"two frames", Join({Word(1), Bytes({5}), Word(0)}), 2, 0},
      {"cut inside the length", Bytes({1, 0}), 0, kCallFailed},
      {"cut inside the payload", Join({Word(3), Bytes({1})}), 0, kCallFailed},
      {"a length above the limit", Word(kMaxFrame + 1), 0, kBadFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int pair[2];
    // The whole stream is written and the writing end closed before reading, so the receiver meets
    // end-of-stream right after the last byte.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_EQ(::write(pair[1], c.stream.data(), c.stream.size()),
              static_cast<ssize_t>(c.stream.size()));
    ::close(pair[1]);
    std::size_t frames = 0;
    FrameReceiver receiver;
    Binary payload;
    // "two frames" is a 1-byte payload followed by an empty one, so Next returns true twice, then
    // false at the clean end. Two bytes of a four-byte length, or one of three payload bytes,
    // throw kCallFailed instead. A length of kMaxFrame + 1 throws kBadFrame.
    const std::uint32_t code = CodeOf([&] {
      while (receiver.Next(pair[0], &payload)) ++frames;
    });
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(code, c.code);
    ::close(pair[0]);
  }
}

}  // namespace
