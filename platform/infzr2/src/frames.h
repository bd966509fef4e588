#pragma once
// The local protocol's frames: a 4-byte length, then that many bytes of payload. A payload starts
// with its kind; numbers are in this machine's byte order (both ends run on it), texts are a
// count and that many 32-bit code points, byte strings a count and the bytes. Everything read is
// bounds-checked: a short or oversized frame raises, it never reads past the end.
#include <cstddef>
#include <cstdint>

#include "infzr2/base.h"
#include "infzr2/error.h"

namespace infzr2::detail {

inline constexpr std::uint32_t kMaxFrame = 16u << 20;
inline constexpr std::uint32_t kBadFrame = 0x800706F8;  // a malformed frame
inline constexpr std::uint32_t kServerUnavailable = 0x800706BA;
inline constexpr std::uint32_t kCallFailed = 0x800706BE;  // the connection broke

enum class FrameKind : std::uint8_t {
  // client to server
  kCreate = 1,   // class id, interface id -> object id
  kCall = 2,     // object id, method, request -> reply bytes
  kQuery = 3,    // object id, interface id -> object id, 0 for none
  kHeld = 4,     // object id -> 1 while the server holds it
  kRelease = 5,  // object id; no answer
  // server to client
  kReply = 0x80,
  kFailure = 0x81,  // the Error, layer by layer
  kRefused = 0x82,  // the connection is not served; a text says why
};

class FrameWriter {
 public:
  explicit FrameWriter(FrameKind kind) { U8(static_cast<std::uint8_t>(kind)); }
  FrameWriter& U8(std::uint8_t value);
  FrameWriter& U32(std::uint32_t value);
  FrameWriter& Text(const BaseString& text);
  FrameWriter& Bytes(const Binary& bytes);
  FrameWriter& Layers(const Error& error);
  const Binary& Payload() const { return payload_; }

 private:
  Binary payload_;
};

class FrameReader {
 public:
  explicit FrameReader(const Binary& payload) : payload_(payload) {}
  FrameKind Kind();
  std::uint8_t U8();
  std::uint32_t U32();
  BaseString Text();
  Binary Bytes();
  Error Layers();
  // Raises when bytes are left over.
  void End() const;

 private:
  const std::uint8_t* Take(std::size_t size);
  const Binary& payload_;
  std::size_t position_ = 0;
};

// A client's request, read whole.
struct Request {
  FrameKind kind = FrameKind::kRelease;
  std::uint32_t objectId = 0;  // all but kCreate
  std::uint32_t method = 0;    // kCall
  BaseString classId;          // kCreate
  BaseString interfaceId;      // kCreate, kQuery
  Binary arguments;            // kCall
};
// Raises kBadFrame for anything but one well-formed request.
Request ParseRequest(const Binary& payload);

// What a kReply answer carries after its kind. Raises the Error a kFailure answer carries,
// kServerUnavailable for kRefused (with the server's reason), kBadFrame for anything else.
Binary ParseAnswer(const Binary& payload, const BaseString& endpoint);

// Sends one frame whole; raises kCallFailed when the peer is gone (never SIGPIPE).
void SendFrame(int fd, const Binary& payload);
// The frames arriving on one connection. Reads as much as has arrived, so that a frame usually
// takes one read however it was split.
class FrameReceiver {
 public:
  // The next frame. False when the peer closed the connection between frames; raises kCallFailed
  // when it broke inside one, kBadFrame for a length above kMaxFrame.
  bool Next(int fd, Binary* payload);

 private:
  Binary buffer_;
  std::size_t start_ = 0;  // where the unread bytes begin
};

}  // namespace infzr2::detail
