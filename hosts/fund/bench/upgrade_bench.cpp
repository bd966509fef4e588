// upgrade_bench [--mb N] [--runs N] [--keep DIR]
// Generates an N MB SQL upgrade script, then times compfile (level 9) and decompfile on it, best of
// --runs, and prints sizes and speeds. With --keep the script and upgrade file stay in DIR, so
// other tools can be measured on the same bytes.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "upgrade_file.h"

namespace fs = std::filesystem;

namespace {

// An upgrade script as they come: schema changes, then many rows of settings, regions, accounts
// and vouchers with varied values.
void write_script(const fs::path& path, std::uint64_t bytes) {
  // Multibyte UTF-8 texts, so the rows carry non-ASCII bytes as well as ASCII; every pick uses
  // rng() % 10, which keeps the index within the ten entries.
  static const char* const kNames[] = {"杏花村", "李家庄", "柳林乡", "东河县",   "青山市",
                                       "互助金", "借款",   "会费",   "入股分红", "农户"};
  // A fixed seed makes each run with the same --mb write the same bytes, so sizes and timings
  // compare across runs and tools.
  std::mt19937 rng(2026);
  std::ofstream out(path, std::ios::binary);
  // This first statement is not counted in written, so the file ends up slightly longer than
  // bytes; main reads the real size back with file_size.
  out << "ALTER TABLE s_qybm ADD COLUMN bz varchar(100);\nGO\n";
  std::uint64_t written = 0;
  std::string line;
  // The loop stops only after the line that reaches bytes, so the rows overshoot the target by
  // less than one line.
  for (long n = 1; written < bytes; ++n) {
    // The four row kinds rotate with n: n = 1 writes a_kemu, 2 a_jzpz, 3 the UPDATE and 4 s_qybm,
    // then again from 5.
    switch (n % 4) {
      case 0:
        line = "INSERT INTO s_qybm (qybm, qymc, qyfbm) VALUES ('1010101" +
               std::to_string(10000 + rng() % 90000) + "', '" + kNames[rng() % 10] +
               kNames[rng() % 10] + "', '1010101010');\n";
        break;
      case 1:
        line = "INSERT INTO a_kemu (kmbm, kmmc, sjbm, yefx) VALUES ('" +
               std::to_string(1000 + rng() % 9000) + std::to_string(10 + rng() % 90) + "', '" +
               kNames[rng() % 10] + "', '" + std::to_string(1000 + rng() % 9000) + "', " +
               std::to_string(rng() % 2) + ");\n";
        break;
      case 2:
        line =
            "INSERT INTO a_jzpz (qybm, kjqj, pzh, zy, jfje, dfje) VALUES ('101010101001', '2026" +
            std::to_string(10 + rng() % 3) + "', " + std::to_string(n) + ", '" +
            kNames[rng() % 10] + "', " + std::to_string(rng() % 100000) + "." +
            std::to_string(10 + rng() % 90) + ", 0.00);\n";
        break;
      default:
        // n % 12 cycles through twelve numbers, so the same few rows are updated over and over.
        line = "UPDATE s_optdesk SET csvalue = '" + std::to_string(rng() % 3000) +
               "' WHERE number = '101010101001" + std::to_string(10000 + n % 12) + "';\n";
    }
    out << line;
    written += line.size();
  }
}

// Times f runs times on the steady clock and returns the shortest; any result other than Ok ends
// the process with exit code 1, so a failed run never reports a time.
template <class F>
double best_seconds(int runs, F f) {
  // Starts above any real time so the first run replaces it; main passes runs of at least 1, so it
  // is always replaced.
  double best = 1e100;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    if (f() != upgrade::Result::Ok) {
      std::cerr << "upgrade_bench: failed\n";
      std::exit(1);
    }
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t mb = 50;
  int runs = 3;
  std::optional<fs::path> keep;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--mb" && i + 1 < argc) {
      // std::stoull throws on a value that is not a number; main shifts it left by 20, so 50
      // becomes 52,428,800 bytes.
      mb = std::stoull(argv[++i]);
    } else if (a == "--runs" && i + 1 < argc) {
      // At least one run, so best_seconds returns a measured time and the speeds below never
      // divide by 1e100.
      runs = std::max(1, std::stoi(argv[++i]));
    } else if (a == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else {
      std::cerr << "usage: upgrade_bench [--mb N] [--runs N] [--keep DIR]\n";
      return 2;
    }
  }
  // Without --keep the folder is named after the process id, so two benches at once do not share
  // files, and it is removed at the end.
  fs::path dir =
      keep ? *keep : fs::temp_directory_path() / ("upgrade-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path script = dir / "script.sql", packed = dir / "script.tag",
                 unpacked = dir / "script.out";
  write_script(script, mb << 20);
  const double size = static_cast<double>(fs::file_size(script));

  // Each run overwrites packed; the decompression runs read the file the last one wrote.
  double pack = best_seconds(runs, [&] { return upgrade::compress_file(packed, script, 9); });
  double unpack = best_seconds(runs, [&] { return upgrade::decompress_file(unpacked, packed); });
  const double packed_size = static_cast<double>(fs::file_size(packed));
  // Only the lengths are compared; a mismatch exits with 1 before anything is printed.
  if (fs::file_size(unpacked) != fs::file_size(script)) return 1;

  // MB here means 2^20 bytes, both for the size and for the MB/s figures.
  std::printf("script      %.0f bytes (%.1f MB)\n", size, size / (1 << 20));
  std::printf("upgrade     %.0f bytes, %.2f%% of the script\n", packed_size,
              100 * packed_size / size);
  std::printf("compfile    %.3f s, %.1f MB/s (level 9, best of %d)\n", pack,
              size / (1 << 20) / pack, runs);
  std::printf("decompfile  %.3f s, %.1f MB/s (best of %d)\n", unpack, size / (1 << 20) / unpack,
              runs);
  // The unpacked copy goes even with --keep, so only the script and the upgrade file stay in DIR.
  fs::remove(unpacked);
  if (!keep) fs::remove_all(dir);
  return 0;
}
