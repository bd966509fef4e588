/*
 * Packs a stream into the upgrade-file format laid out in the header and unpacks it again,
 * checking at each stage. compress streams the input through a zlib deflater in 256 KiB chunks
 * while counting its size and CRC-32. It writes a zeroed placeholder header first and seeks back
 * to fill it in at the end. decompress checks the header, inflates the body chunk by chunk and
 * never writes past the promised size. It returns Ok only after the stream has ended with nothing
 * after it and the size and CRC match. The file forms open the input and hand the work to
 * write_replacing, which writes a hidden per-process sibling and renames it into place.
 */
#include "upgrade_file.h"

#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace upgrade {
namespace {

// Compared byte for byte with the first eight bytes read; a file that differs anywhere here is
// reported as not an upgrade file rather than as corrupt.
constexpr char kMagic[8] = {'O', 'D', 'U', 'P', 'G', '\r', '\n', '\x1a'};
constexpr std::uint16_t kVersion = 1;
// Size of each read block and of each output buffer; the inner loops repeat until a buffer is no
// longer filled, so any amount of output per block is handled.
constexpr size_t kChunk = 256 * 1024;

// Writes the low `bytes` bytes of value, least significant first: put_le(p, 0x0102, 2) sets p[0]
// to 0x02 and p[1] to 0x01.
void put_le(unsigned char* p, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Reverse of put_le: it walks from the last byte down, so {0x02, 0x01} reads back as 0x0102.
std::uint64_t get_le(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

// Returns how many bytes arrived; a short read at end of input sets eof and fail but not bad, so
// callers test bad() for real read errors.
size_t read_some(std::istream& in, unsigned char* buffer, size_t size) {
  in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
  return static_cast<size_t>(in.gcount());
}

bool write_all(std::ostream& out, const unsigned char* data, size_t size) {
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

// Owns a deflate stream; deflateEnd runs only if init succeeded, so callers must check ready
// before use.
struct Deflater {
  z_stream z{};
  bool ready = false;
  explicit Deflater(int level) { ready = deflateInit(&z, level) == Z_OK; }
  ~Deflater() {
    if (ready) deflateEnd(&z);
  }
};

struct Inflater {
  z_stream z{};
  bool ready = false;
  Inflater() { ready = inflateInit(&z) == Z_OK; }
  ~Inflater() {
    if (ready) inflateEnd(&z);
  }
};

// Runs `work` on a stream to a sibling of `output`, which replaces `output` only when work
// succeeds.
Result write_replacing(const std::filesystem::path& output,
                       const std::function<Result(std::ostream&)>& work) {
  // The work goes to a hidden sibling named from the output and the process id, e.g. /x/up.bin
  // written by process 42 goes first to /x/.up.bin.42.part, in the same directory as the output.
  std::filesystem::path part = output.parent_path() / ("." + output.filename().string() + "." +
                                                       std::to_string(getpid()) + ".part");
  Result result;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return Result::CannotWrite;
    result = work(out);
    // Closing before the check flushes the buffered tail, so a failure to write it still turns an
    // Ok result into CannotWrite before any rename.
    out.close();
    if (result == Result::Ok && !out) result = Result::CannotWrite;
  }
  std::error_code ec;
  if (result == Result::Ok) {
    // The rename replaces an existing output in one step; if it fails, the part file is removed
    // below and CannotWrite is returned.
    std::filesystem::rename(part, output, ec);
    if (!ec) return Result::Ok;
    result = Result::CannotWrite;
  }
  // Reached on any failure: the part file is deleted and any existing output is left as it was.
  std::filesystem::remove(part, ec);
  return result;
}

}  // namespace

Result compress(std::istream& in, std::ostream& out, int level) {
  if (level < 0 || level > 9) return Result::BadArguments;
  // Zeroed placeholder that reserves the first 24 bytes; the real header needs the size and CRC,
  // which are known only after the whole input has been read.
  std::array<unsigned char, kHeaderSize> header{};
  if (!write_all(out, header.data(), header.size())) return Result::CannotWrite;
  Deflater d(level);
  if (!d.ready) return Result::CannotWrite;
  std::vector<unsigned char> input(kChunk), output(kChunk);
  std::uint64_t size = 0;
  uLong crc = crc32(0, nullptr, 0);
  int flush = Z_NO_FLUSH;
  do {
    size_t n = read_some(in, input.data(), input.size());
    if (in.bad()) return Result::CannotRead;
    size += n;
    crc = crc32(crc, input.data(), static_cast<uInt>(n));
    // Z_FINISH goes with the block that hit end of input; when the input size is an exact multiple
    // of the chunk, that block is an empty read after the last full one.
    flush = in.eof() ? Z_FINISH : Z_NO_FLUSH;
    d.z.next_in = input.data();
    d.z.avail_in = static_cast<uInt>(n);
    do {
      d.z.next_out = output.data();
      d.z.avail_out = static_cast<uInt>(output.size());
      // A filled output buffer means deflate may still hold output for this block, so the inner
      // loop asks again.
      if (deflate(&d.z, flush) == Z_STREAM_ERROR) return Result::CannotWrite;
      if (!write_all(out, output.data(), output.size() - d.z.avail_out)) return Result::CannotWrite;
    } while (d.z.avail_out == 0);
  } while (flush != Z_FINISH);

  std::memcpy(header.data(), kMagic, sizeof kMagic);
  put_le(header.data() + 8, kVersion, 2);
  put_le(header.data() + 10, 0, 2);
  put_le(header.data() + 12, size, 8);
  put_le(header.data() + 20, crc, 4);
  // Goes back to overwrite the placeholder, then returns to the end so the stream is left
  // positioned after the body.
  out.seekp(0);
  if (!write_all(out, header.data(), header.size())) return Result::CannotWrite;
  out.seekp(0, std::ios::end);
  return out ? Result::Ok : Result::CannotWrite;
}

Result decompress(std::istream& in, std::ostream& out) {
  std::array<unsigned char, kHeaderSize> header{};
  size_t got = read_some(in, header.data(), header.size());
  if (in.bad()) return Result::CannotRead;
  // The magic is checked before the length, so a 5-byte file is NotUpgradeFile, while a 10-byte
  // file that starts with the magic is Corrupt.
  if (got < sizeof kMagic || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
    return Result::NotUpgradeFile;
  if (got < header.size()) return Result::Corrupt;
  if (get_le(header.data() + 8, 2) != kVersion || get_le(header.data() + 10, 2) != 0)
    return Result::NotUpgradeFile;
  const std::uint64_t size = get_le(header.data() + 12, 8);
  const uLong expected_crc = static_cast<uLong>(get_le(header.data() + 20, 4));

  Inflater f;
  if (!f.ready) return Result::CannotWrite;
  std::vector<unsigned char> input(kChunk), output(kChunk);
  std::uint64_t written = 0;
  uLong crc = crc32(0, nullptr, 0);
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    size_t n = read_some(in, input.data(), input.size());
    if (in.bad()) return Result::CannotRead;
    if (n == 0) return Result::Corrupt;  // the stream ends before its end mark
    f.z.next_in = input.data();
    f.z.avail_in = static_cast<uInt>(n);
    do {
      f.z.next_out = output.data();
      f.z.avail_out = static_cast<uInt>(output.size());
      rc = inflate(&f.z, Z_NO_FLUSH);
      // Z_BUF_ERROR only means no progress was possible in this call; it is let through and judged
      // by the stall check below.
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return Result::Corrupt;
      size_t produced = output.size() - f.z.avail_out;
      // Never write more than the header promised: a damaged or hostile file cannot fill the disk.
      if (produced > size - written) return Result::Corrupt;
      crc = crc32(crc, output.data(), static_cast<uInt>(produced));
      // The check above keeps written at or below size, so size - written never wraps.
      written += produced;
      if (!write_all(out, output.data(), produced)) return Result::CannotWrite;
      // Input left but nothing produced means inflate is stuck on bad data; without this check the
      // loop would spin forever.
      if (rc == Z_BUF_ERROR && f.z.avail_in > 0 && produced == 0) return Result::Corrupt;
    } while (rc != Z_STREAM_END && (f.z.avail_out == 0 || f.z.avail_in > 0));
  }
  // Anything after the stream means the file is not what was written.
  if (f.z.avail_in > 0) return Result::Corrupt;
  unsigned char extra;
  // A chunk can end exactly at the stream's end, so one more byte is tried from the input itself.
  if (read_some(in, &extra, 1) != 0) return Result::Corrupt;
  // A well-formed zlib stream can still disagree with the header, e.g. a header promising 1000
  // bytes over a body that inflates to 999.
  if (written != size || crc != expected_crc) return Result::Corrupt;
  return Result::Ok;
}

Result compress_file(const std::filesystem::path& output, const std::filesystem::path& input,
                     int level) {
  // Checked before anything is opened, so bad arguments never create a part file.
  if (level < 0 || level > 9) return Result::BadArguments;
  std::error_code ec;
  // With an error code, a missing path only yields false and CannotRead instead of throwing.
  if (!std::filesystem::is_regular_file(input, ec)) return Result::CannotRead;
  std::ifstream in(input, std::ios::binary);
  if (!in) return Result::CannotRead;
  // The lambda captures `in` by reference; write_replacing runs it at once, while `in` is still
  // alive.
  return write_replacing(output, [&](std::ostream& out) { return compress(in, out, level); });
}

Result decompress_file(const std::filesystem::path& output, const std::filesystem::path& input) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(input, ec)) return Result::CannotRead;
  std::ifstream in(input, std::ios::binary);
  if (!in) return Result::CannotRead;
  return write_replacing(output, [&](std::ostream& out) { return decompress(in, out); });
}

}  // namespace upgrade
