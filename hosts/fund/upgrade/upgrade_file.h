#pragma once
// Upgrade files: a script compressed with zlib behind a header of our own, so that a file that is
// not an upgrade file, is cut short or is damaged is told apart from a good one before anything of
// it is used.
//
//   offset  size  field
//        0     8  magic "ODUPG\r\n\x1a" (also catches a text-mode transfer)
//        8     2  format version, little-endian: 1
//       10     2  flags, little-endian: 0
//       12     8  size of the original, little-endian
//       20     4  CRC-32 of the original, little-endian
//       24     -  the original as one zlib stream, and nothing after it
#include <filesystem>
#include <iosfwd>

namespace upgrade {

// The host functions' results: 0 success, negative failures.
enum class Result : int {
  Ok = 0,
  BadArguments = -1,
  CannotRead = -2,
  NotUpgradeFile = -3,  // wrong magic, version or flags
  Corrupt = -4,         // cut short, damaged, or its size or CRC-32 does not match
  CannotWrite = -5,
};

inline constexpr size_t kHeaderSize = 24;

// `out` must be seekable: the header is written last. Level is zlib's, 0 to 9.
Result compress(std::istream& in, std::ostream& out, int level);
// Stops at the first sign of damage; what was written to `out` by then is to be thrown away.
Result decompress(std::istream& in, std::ostream& out);

// The file forms write a sibling of `output` and rename it over `output` only on success, so a
// failure never leaves a partial file (nor touches an existing one).
Result compress_file(const std::filesystem::path& output, const std::filesystem::path& input,
                     int level);
Result decompress_file(const std::filesystem::path& output, const std::filesystem::path& input);

}  // namespace upgrade
