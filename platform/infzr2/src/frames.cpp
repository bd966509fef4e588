#include "frames.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace infzr2::detail {
namespace {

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
  payload_.resize(at + sizeof value);
  std::memcpy(payload_.data() + at, &value, sizeof value);
  return *this;
}

FrameWriter& FrameWriter::Text(const BaseString& text) {
  U32(static_cast<std::uint32_t>(text.size()));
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
    U32(layer.code).Text(layer.text).U8(layer.flag ? 1 : 0).Text(layer.tag);
  }
  return *this;
}

const std::uint8_t* FrameReader::Take(std::size_t size) {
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
  reader.End();
  return request;
}

Binary ParseAnswer(const Binary& payload, const BaseString& endpoint) {
  FrameReader reader(payload);
  switch (reader.Kind()) {
    case FrameKind::kReply:
      return Binary(payload.begin() + 1, payload.end());
    case FrameKind::kFailure: {
      Error error = reader.Layers();
      reader.End();
      throw error;
    }
    case FrameKind::kRefused: {
      const BaseString why = reader.Text();
      reader.End();
      throw Error(kServerUnavailable, L"endpoint '" + endpoint + L"' refused the connection: " + why);
    }
    default:
      throw Malformed();
  }
}

void SendFrame(int fd, const Binary& payload) {
  if (payload.size() > kMaxFrame) throw Error(kBadFrame, L"frame too large to send");
  const auto length = static_cast<std::uint32_t>(payload.size());
  Binary frame(sizeof length);
  std::memcpy(frame.data(), &length, sizeof length);
  frame.insert(frame.end(), payload.begin(), payload.end());
  std::size_t sent = 0;
  while (sent < frame.size()) {
    ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw Broken("sending");
    sent += static_cast<std::size_t>(n);
  }
}

namespace {

// 1: all read; 0: closed before the first byte; raises when closed in the middle.
int ReceiveAll(int fd, std::uint8_t* into, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::recv(fd, into + got, size - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 && got == 0) return 0;
    if (n <= 0) throw Broken("receiving");
    got += static_cast<std::size_t>(n);
  }
  return 1;
}

}  // namespace

bool ReceiveFrame(int fd, Binary* payload) {
  std::uint32_t length = 0;
  std::uint8_t header[sizeof length];
  if (ReceiveAll(fd, header, sizeof header) == 0) return false;
  std::memcpy(&length, header, sizeof length);
  if (length > kMaxFrame) throw Error(kBadFrame, L"frame too large from the other process");
  payload->assign(length, 0);
  if (length > 0 && ReceiveAll(fd, payload->data(), length) == 0) throw Broken("receiving");
  return true;
}

}  // namespace infzr2::detail
