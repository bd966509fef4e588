/*
 * Builds and reads the length-prefixed frames the endpoint and its clients exchange over a stream
 * socket. A payload starts with a kind byte. After it come fields in host byte order: 32-bit
 * integers, text as a count then one 32-bit value per character, bytes as a count then the bytes,
 * errors as layers. FrameReader takes them back in the same order and throws a malformed-frame
 * Error when a field runs past the payload or a value is out of range. ParseRequest and
 * ParseAnswer also refuse leftover bytes. SendFrame and FrameReceiver carry each payload behind a
 * 4-byte length.
 */
#include "frames.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace infzr2::detail {
namespace {

// An error with more layers than this is refused as malformed, bounding the work one frame can
// cause.
constexpr std::size_t kMaxLayers = 64;

Error Broken(const char* what) {
  return Error(kCallFailed, L"the connection to the other process broke while " +
                                BaseString(what, what + std::strlen(what)));
}

Error Malformed() { return Error(kBadFrame, L"malformed frame from the other process"); }

}  // namespace

FrameWriter& FrameWriter::U8(std::uint8_t value) {
  payload_.push_back(value);
  return *this;
}

FrameWriter& FrameWriter::U32(std::uint32_t value) {
  const std::size_t at = payload_.size();
  // Copied in host byte order; both ends must share it.
  payload_.resize(at + sizeof value);
  std::memcpy(payload_.data() + at, &value, sizeof value);
  return *this;
}

FrameWriter& FrameWriter::Text(const BaseString& text) {
  U32(static_cast<std::uint32_t>(text.size()));
  // Each character takes four bytes whatever the size of wchar_t, so the count is characters, not
  // bytes.
  for (wchar_t c : text) U32(static_cast<std::uint32_t>(c));
  return *this;
}

FrameWriter& FrameWriter::Bytes(const Binary& bytes) {
  U32(static_cast<std::uint32_t>(bytes.size()));
  payload_.insert(payload_.end(), bytes.begin(), bytes.end());
  return *this;
}

FrameWriter& FrameWriter::Layers(const Error& error) {
  U32(static_cast<std::uint32_t>(error.Layers().size()));
  for (const ErrorLayer& layer : error.Layers()) {
    // Per layer: code, text, a flag byte of 0 or 1, then tag, the order FrameReader::Layers reads.
    U32(layer.code).Text(layer.text).U8(layer.flag ? 1 : 0).Text(layer.tag);
  }
  return *this;
}

const std::uint8_t* FrameReader::Take(std::size_t size) {
  // Compared against what remains rather than adding to position_, so a huge size cannot overflow
  // the sum.
  if (size > payload_.size() - position_) throw Malformed();
  const std::uint8_t* at = payload_.data() + position_;
  position_ += size;
  return at;
}

FrameKind FrameReader::Kind() { return static_cast<FrameKind>(U8()); }

std::uint8_t FrameReader::U8() { return *Take(1); }

std::uint32_t FrameReader::U32() {
  std::uint32_t value = 0;
  std::memcpy(&value, Take(sizeof value), sizeof value);
  return value;
}

BaseString FrameReader::Text() {
  const std::uint32_t count = U32();
  // Checked before anything is allocated for it.
  if (count > (payload_.size() - position_) / 4) throw Malformed();
  BaseString text;
  text.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) text += static_cast<wchar_t>(U32());
  return text;
}

Binary FrameReader::Bytes() {
  const std::uint32_t count = U32();
  const std::uint8_t* at = Take(count);
  return Binary(at, at + count);
}

Error FrameReader::Layers() {
  const std::uint32_t count = U32();
  if (count > kMaxLayers) throw Malformed();
  Error error;
  for (std::uint32_t i = 0; i < count; ++i) {
    ErrorLayer layer;
    layer.code = U32();
    layer.text = Text();
    const std::uint8_t flag = U8();
    // Only 0 and 1 are accepted, so the flag reads back exactly as written.
    if (flag > 1) throw Malformed();
    layer.flag = flag == 1;
    layer.tag = Text();
    error.AddLayer(std::move(layer));
  }
  return error;
}

void FrameReader::End() const {
  if (position_ != payload_.size()) throw Malformed();
}

Request ParseRequest(const Binary& payload) {
  FrameReader reader(payload);
  Request request;
  request.kind = reader.Kind();
  switch (request.kind) {
    case FrameKind::kCreate:
      request.classId = reader.Text();
      request.interfaceId = reader.Text();
      break;
    case FrameKind::kCall:
      request.objectId = reader.U32();
      request.method = reader.U32();
      request.arguments = reader.Bytes();
      break;
    case FrameKind::kQuery:
      request.objectId = reader.U32();
      request.interfaceId = reader.Text();
      break;
    case FrameKind::kHeld:
    case FrameKind::kRelease:
      request.objectId = reader.U32();
      break;
    default:
      throw Malformed();
  }
  // Bytes left after the fields make the whole request malformed.
  reader.End();
  return request;
}

Binary ParseAnswer(const Binary& payload, const BaseString& endpoint) {
  FrameReader reader(payload);
  switch (reader.Kind()) {
    case FrameKind::kReply:
      // A reply is returned raw without its kind byte, for the caller to read its own fields.
      return Binary(payload.begin() + 1, payload.end());
    case FrameKind::kFailure: {
      Error error = reader.Layers();
      reader.End();
      // A failure frame is rethrown here as the other side's Error with all its layers.
      throw error;
    }
    case FrameKind::kRefused: {
      const BaseString why = reader.Text();
      reader.End();
      throw Error(kServerUnavailable,
                  L"endpoint '" + endpoint + L"' refused the connection: " + why);
    }
    default:
      throw Malformed();
  }
}

void SendFrame(int fd, const Binary& payload) {
  // kMaxFrame bounds the payload, so its length always fits the 32-bit prefix.
  if (payload.size() > kMaxFrame) throw Error(kBadFrame, L"frame too large to send");
  const auto length = static_cast<std::uint32_t>(payload.size());
  Binary frame(sizeof length);
  std::memcpy(frame.data(), &length, sizeof length);
  frame.insert(frame.end(), payload.begin(), payload.end());
  std::size_t sent = 0;
  while (sent < frame.size()) {
    // MSG_NOSIGNAL turns a peer that has gone into an error here instead of SIGPIPE; partial sends
    // are resumed where they stopped.
    ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Broken("sending");
    sent += static_cast<std::size_t>(n);
  }
}

// Bytes past a returned frame stay in buffer_ from start_ on, so a frame that arrived together
// with the previous one is returned without reading. Returns false only on a clean end of stream
// between frames; an end inside a frame throws.
bool FrameReceiver::Next(int fd, Binary* payload) {
  constexpr std::size_t kChunk = 4096;
  for (;;) {
    const std::size_t unread = buffer_.size() - start_;
    if (unread >= 4) {
      std::uint32_t length = 0;
      std::memcpy(&length, buffer_.data() + start_, sizeof length);
      // Checked before any read or resize, so a bad length is refused without allocating for it.
      if (length > kMaxFrame) throw Error(kBadFrame, L"frame too large from the other process");
      if (unread - 4 >= length) {
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + 4);
        payload->assign(begin, begin + length);
        start_ += 4 + length;
        return true;
      }
    }
    // Room for what is missing of this frame, or at least a chunk.
    if (start_ > 0) {
      // Consumed bytes are dropped only when more must be read, moving the unread part to the
      // front.
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
      start_ = 0;
    }
    std::size_t wanted = kChunk;
    if (unread >= 4) {
      std::uint32_t length = 0;
      std::memcpy(&length, buffer_.data(), sizeof length);
      // Example: a length of 10000 with 104 bytes unread, header included, asks for 4 + 10000 -
      // 104 = 9900 bytes, more than one chunk.
      wanted = std::max<std::size_t>(wanted, 4 + length - unread);
    }
    buffer_.resize(unread + wanted);
    ssize_t n = 0;
    do {
      n = ::recv(fd, buffer_.data() + unread, wanted, 0);
    } while (n < 0 && errno == EINTR);
    // The buffer shrinks back to what was really received; a failed read adds nothing.
    buffer_.resize(unread + static_cast<std::size_t>(n > 0 ? n : 0));
    // A zero read with nothing buffered is a clean close between frames.
    if (n == 0 && unread == 0) return false;
    if (n <= 0) throw Broken("receiving");
  }
}

}  // namespace infzr2::detail
