/*
 * Builds and reads the remote-call buffers. Encoders write the format word kFormatUnaligned and
 * then raw values in this machine's order. Decoders read the word first and place and decode each
 * value by it. ReadFormat must run before FirstValue, whose arithmetic assumes the buffer holds at
 * least the word.
 */
#include "remote/wire.h"

#include <cstring>

namespace finger::remote {
namespace {

constexpr std::size_t kWordSize = 4;

std::uint32_t ReadFormat(const Binary& buffer) {
  if (buffer.size() < kWordSize)
    throw Error(kBadBuffer, L"remote-call buffer without a format word");
  std::uint32_t format = 0;
  std::memcpy(&format, buffer.data(), kWordSize);
  return format;
}

// The `size` bytes of the first value, bounds-checked.
const std::uint8_t* FirstValue(const Binary& buffer, std::uint32_t format, std::size_t size) {
  // Both tests are needed, and their order keeps the arithmetic from wrapping: `offset` is
  // subtracted from `available` only after it is known to be no larger.
  const std::size_t offset = ValueOffset(format, 0, size);
  const std::size_t available = buffer.size() - kWordSize;
  if (offset > available || size > available - offset) {
    throw Error(kBadBuffer, L"remote-call buffer too short");
  }
  return buffer.data() + kWordSize + offset;
}

Binary WithFormatWord() {
  Binary buffer(kWordSize);
  std::memcpy(buffer.data(), &kFormatUnaligned, kWordSize);
  return buffer;
}

}  // namespace

std::size_t ValueOffset(std::uint32_t format, std::size_t position, std::size_t size) {
  if (format == kFormatUnaligned || size <= 1) return position;
  const std::size_t alignment = size < 8 ? size : 8;
  // Rounds up to the alignment: position 5 with an 8-byte value gives (5 + 7) / 8 * 8 = 8, and a
  // 4-byte value at position 1 starts at 4.
  return (position + alignment - 1) / alignment * alignment;
}

std::uint64_t Decode64(std::uint32_t format, const std::uint8_t* bytes) {
  std::uint64_t value = 0;
  if (format == kFormatSwapped) {
    // Each 32-bit half with its bytes reversed, the halves exchanged: the first byte is the most
    // significant.
    for (int i = 0; i < 8; ++i) value = (value << 8) | bytes[i];
    return value;
  }
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

std::uint32_t NarrowHandle(std::uint64_t handle) {
  if ((handle >> 32) != 0) throw Error(kWideHandle, L"");
  return static_cast<std::uint32_t>(handle);
}

Error NotImplemented() { return InternalError(L"not-impl", L"optdesk", {}); }

Binary EncodeShowRequest(std::uint64_t parentWindow) {
  Binary request = WithFormatWord();
  const std::size_t at = request.size();
  request.resize(at + sizeof parentWindow);
  std::memcpy(request.data() + at, &parentWindow, sizeof parentWindow);
  return request;
}

std::uint64_t DecodeShowRequest(const Binary& request) {
  const std::uint32_t format = ReadFormat(request);
  return Decode64(format, FirstValue(request, format, 8));
}

Binary EncodeIsAvailableReply(bool available) {
  Binary reply = WithFormatWord();
  reply.push_back(available ? 1 : 0);
  return reply;
}

bool DecodeIsAvailableReply(const Binary& reply) {
  const std::uint32_t format = ReadFormat(reply);
  // Only the byte 1 reads as true; 0 and every other value read as false.
  return *FirstValue(reply, format, 1) == 1;
}

Binary EmptyRequest() { return WithFormatWord(); }

}  // namespace finger::remote
