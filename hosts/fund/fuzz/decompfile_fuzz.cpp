// Fuzz target for reading upgrade files (decompfile): any bytes give a failure result or exactly
// the original the header describes, never a crash, and a failure never writes more than the header
// promised.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "upgrade_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  const upgrade::Result r = upgrade::decompress(in, out);
  const std::string text = out.str();
  auto header = [&](size_t offset, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | data[offset + i];
    return v;
  };
  if (r == upgrade::Result::Ok) {
    if (size < upgrade::kHeaderSize || text.size() != header(12, 8)) std::abort();
    uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    if (crc != header(20, 4)) std::abort();
  } else if (r == upgrade::Result::NotUpgradeFile || r == upgrade::Result::Corrupt) {
    if (!text.empty() && (size < upgrade::kHeaderSize || text.size() > header(12, 8))) std::abort();
  } else {
    std::abort();  // memory streams can always be read and written
  }
  return 0;
}
