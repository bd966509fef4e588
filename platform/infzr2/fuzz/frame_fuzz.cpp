// libFuzzer target: bytes from the other end of a local endpoint's connection, read the way the
// server reads requests and the client reads answers: split into frames, each parsed whole.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "../src/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace infzr2::detail;
  const Binary bytes(data, data + size);
  for (int side = 0; side < 2; ++side) {
    try {
      side == 0 ? (void)ParseRequest(bytes) : (void)ParseAnswer(bytes, L"fuzz");
    } catch (const Error&) {
      // Refused: what a malformed frame or a failure answer gives.
    }
  }
  // The same bytes as a stream of frames.
  int pair[2];
  if (size > 65536 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 0;
  if (size > 0 && ::write(pair[1], data, size) != static_cast<ssize_t>(size)) size = 0;
  ::close(pair[1]);
  FrameReceiver receiver;
  Binary payload;
  try {
    while (receiver.Next(pair[0], &payload)) {
      try {
        (void)ParseRequest(payload);
      } catch (const Error&) {
      }
    }
  } catch (const Error&) {
  }
  ::close(pair[0]);
  return 0;
}
