// libFuzzer target: a remote-call buffer from another process, read the way a stub reads it.
// The first input byte chooses how many reads follow, each of a size and an alignment taken from
// the next bytes; the rest is the buffer.
#include <cstddef>
#include <cstdint>

#include "infzr2/archive.h"
#include "infzr2/error.h"

extern "C" {
std::uint32_t ReadArchive_RetrieveFormat_2_zr2(ReadArchive* archive);
const std::uint8_t* ReadArchive_StartReading_2_zr2(ReadArchive* archive, std::uint32_t size,
                                                   std::uint32_t alignment);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t reads = data[0] % 8;
  if (size < 1 + 2 * reads) return 0;
  const std::uint8_t* plan = data + 1;
  Binary buffer(data + 1 + 2 * reads, data + size);
  ReadArchive archive{&buffer};
  try {
    ReadArchive_RetrieveFormat_2_zr2(&archive);
    volatile std::uint8_t sink = 0;
    for (std::size_t i = 0; i < reads; ++i) {
      std::uint32_t length = plan[2 * i];
      std::uint32_t alignment = plan[2 * i + 1] % 17;
      const std::uint8_t* at = ReadArchive_StartReading_2_zr2(&archive, length, alignment);
      for (std::uint32_t k = 0; k < length; ++k) sink = sink + at[k];
    }
  } catch (const Error&) {
    // Refused: what a stub answers to a malformed call.
  }
  return 0;
}
