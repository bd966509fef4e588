// Upgrade files survive the round trip at every level, and every kind of bad file is refused with
// a failure result, never a crash and never a partial output.
#include "upgrade_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {
namespace fs = std::filesystem;
using upgrade::Result;

// Writes a whole upgrade file in memory; a result other than Ok fails the calling test, but
// whatever was written is still returned.
std::string pack(const std::string& text, int level = 9) {
  std::istringstream in(text);
  std::stringstream out;
  EXPECT_EQ(upgrade::compress(in, out, level), Result::Ok);
  return out.str();
}

// Whatever was written is stored in text even when the result is a failure, and the promised-size
// test relies on that.
Result unpack(const std::string& file, std::string* text = nullptr) {
  std::istringstream in(file);
  std::ostringstream out;
  Result r = upgrade::decompress(in, out);
  if (text) *text = out.str();
  return r;
}

// The fixed seed makes each run build the same script; its repeated statements compress well and,
// at 700 KiB, span several chunks.
std::string sql_script(size_t bytes) {
  std::mt19937 rng(7);
  std::string s;
  while (s.size() < bytes)
    s += "INSERT INTO s_xmlb (bm, mc, fbm) VALUES ('" + std::to_string(rng() % 100000) +
         "', '项目" + std::to_string(rng() % 1000) + "', '0');\n";
  return s;
}

// Random bytes from a fixed seed, which compression can hardly shrink.
std::string random_bytes(size_t n) {
  std::mt19937 rng(11);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

TEST(UpgradeFile, RoundTripsAtEveryLevel) {
  const std::pair<const char*, std::string> inputs[] = {
      {"empty", ""},
      {"one line", "UPDATE a_jbcs SET custom1 = '青山省';\n"},
      {"script spanning several chunks", sql_script(700 * 1024)},
      {"incompressible", random_bytes(300 * 1024)},
  };
  for (const auto& [name, text] : inputs) {
    // Level 0 stores without compressing and 9 compresses hardest; the text must come back byte
    // for byte at each level.
    for (int level : {0, 1, 6, 9}) {
      SCOPED_TRACE(std::string(name) + " at level " + std::to_string(level));
      std::string back;
      EXPECT_EQ(unpack(pack(text, level), &back), Result::Ok);
      EXPECT_EQ(back, text);
    }
  }
  // At the default level 9 the 700 KiB script must shrink below a third of its size, about 233
  // KiB.
  EXPECT_LT(pack(sql_script(700 * 1024)).size(), 700u * 1024 / 3);
}

TEST(UpgradeFile, RefusesLevelsZlibDoesNotHave) {
  // Levels just below 0 and just above 9 are answered with BadArguments.
  for (int level : {-1, 10}) {
    std::istringstream in("x");
    std::stringstream out;
    EXPECT_EQ(upgrade::compress(in, out, level), Result::BadArguments) << level;
  }
}

TEST(UpgradeFile, RefusesBadFiles) {
  const std::string good = pack(sql_script(200 * 1024));
  auto with = [&](size_t offset, char value) {
    std::string s = good;
    s[offset] = value;
    return s;
  };
  // XOR with 0x10 toggles one bit, so the damaged byte differs from the original whatever it held.
  auto flipped = [&](size_t offset) {
    return with(offset, static_cast<char>(good[offset] ^ 0x10));
  };
  const std::string header = good.substr(0, upgrade::kHeaderSize);
  // By these expectations, damage at offsets 2, 8 and 10 (magic, version, flag) makes the file
  // NotUpgradeFile, while damage from offset 12 on (size, CRC-32, stream) or a cut file is
  // Corrupt.
  const struct {
    const char* name;
    std::string file;
    Result expected;
  } cases[] = {
      {"empty file", "", Result::NotUpgradeFile},
      {"a plain script", "INSERT INTO t VALUES (1);\n", Result::NotUpgradeFile},
      {"a gzip file", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10),
       Result::NotUpgradeFile},
      {"magic only", good.substr(0, 8), Result::Corrupt},
      {"header cut short", good.substr(0, 20), Result::Corrupt},
      {"header only", header, Result::Corrupt},
      {"cut after the header", good.substr(0, upgrade::kHeaderSize + 10), Result::Corrupt},
      {"cut in the middle", good.substr(0, good.size() / 2), Result::Corrupt},
      {"last byte missing", good.substr(0, good.size() - 1), Result::Corrupt},
      {"bytes after the stream", good + "x", Result::Corrupt},
      {"a second stream after the first", good + good.substr(upgrade::kHeaderSize),
       Result::Corrupt},
      {"magic damaged", flipped(2), Result::NotUpgradeFile},
      {"newer version", with(8, 2), Result::NotUpgradeFile},
      {"unknown flag", with(10, 1), Result::NotUpgradeFile},
      {"size too small", flipped(12), Result::Corrupt},
      {"size too large", with(19, 1), Result::Corrupt},
      {"CRC-32 damaged", flipped(21), Result::Corrupt},
      {"stream header damaged", flipped(upgrade::kHeaderSize), Result::Corrupt},
      {"data damaged", flipped(good.size() / 2), Result::Corrupt},
      {"stream checksum damaged", flipped(good.size() - 1), Result::Corrupt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(unpack(c.file), c.expected);
  }
}

TEST(UpgradeFile, NeverWritesMoreThanTheHeaderPromises) {
  // A file whose header promises 10 bytes but whose stream expands to 1 MB: refused after at most
  // the promised bytes were written.
  std::string file = pack(std::string(1 << 20, 'x'));
  // The promised size sits in bytes 12 to 19, lowest byte first: 10 in byte 12 and zeros above
  // make it 10.
  file[12] = 10;
  for (int i = 13; i < 20; ++i) file[i] = 0;
  std::string out;
  EXPECT_EQ(unpack(file, &out), Result::Corrupt);
  // Up to 10 bytes may be written before decompress finds that the stream goes on.
  EXPECT_LE(out.size(), 10u);
}

class UpgradeFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process id, emptied first so a leftover from an earlier run cannot change
    // names().
    dir = fs::temp_directory_path() / ("upgrade-file-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Nothing but the named files is in the folder: no leftover partial files.
  std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir)) n.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted before comparing.
    std::sort(n.begin(), n.end());
    return n;
  }
  fs::path dir;
};

TEST_F(UpgradeFileOnDisk, FilesRoundTripAndFailuresLeaveNothingBehind) {
  const std::string script = sql_script(100 * 1024);
  write(dir / "a.sql", script);
  ASSERT_EQ(upgrade::compress_file(dir / "a.tag", dir / "a.sql", 9), Result::Ok);
  ASSERT_EQ(upgrade::decompress_file(dir / "out.tmp", dir / "a.tag"), Result::Ok);
  EXPECT_EQ(read(dir / "out.tmp"), script);

  // A damaged file fails and leaves the existing output untouched.
  std::string damaged = read(dir / "a.tag");
  // XOR with 0x55 changes four bits of one byte in the middle of the compressed data.
  damaged[damaged.size() / 2] ^= 0x55;
  write(dir / "bad.tag", damaged);
  // out.tmp now holds other text, so the next check shows that the failed call did not replace or
  // truncate it.
  write(dir / "out.tmp", "previous");
  EXPECT_EQ(upgrade::decompress_file(dir / "out.tmp", dir / "bad.tag"), Result::Corrupt);
  EXPECT_EQ(read(dir / "out.tmp"), "previous");
  // With no earlier file at new.tmp, the failure must not create one either; names() checks that
  // below.
  EXPECT_EQ(upgrade::decompress_file(dir / "new.tmp", dir / "bad.tag"), Result::Corrupt);

  EXPECT_EQ(upgrade::decompress_file(dir / "new.tmp", dir / "missing.tag"), Result::CannotRead);
  EXPECT_EQ(upgrade::decompress_file(dir / "new.tmp", dir), Result::CannotRead);
  EXPECT_EQ(upgrade::compress_file(dir / "new.tag", dir / "missing.sql", 9), Result::CannotRead);
  // The folder no does not exist, so the destination cannot be opened: CannotWrite.
  EXPECT_EQ(upgrade::compress_file(dir / "no" / "new.tag", dir / "a.sql", 9), Result::CannotWrite);
  EXPECT_EQ(upgrade::decompress_file(dir / "no" / "new.tmp", dir / "a.tag"), Result::CannotWrite);
  // Only the four files written on purpose remain: no new.tag, new.tmp or partial file from any
  // failed call.
  EXPECT_EQ(names(), (std::vector<std::string>{"a.sql", "a.tag", "bad.tag", "out.tmp"}));
}

}  // namespace
