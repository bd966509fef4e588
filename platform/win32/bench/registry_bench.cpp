// Reading one string from a hive of the given number of class registrations, as each ProgID
// creation does, and the same read after another handle on the file rewrote it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win32/registry.h"

namespace {

using namespace win32;

// A registry of its own, filled with `classes` ProgIDs of a few values each.
class Populated {
 public:
  explicit Populated(int classes)
      : root_(std::filesystem::temp_directory_path() /
              ("optdesk-registry-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    RegSetRoot(root_);
    for (int i = 0; i < classes; ++i) {
      const std::string progid = "Bench.Class" + std::to_string(i);
      RegSetString(HKEY_CLASSES_ROOT, progid + "\\CLSID", "",
                   "{00000000-0000-0000-0000-" + std::to_string(100000000000 + i) + "}");
      RegSetString(HKEY_CLASSES_ROOT, progid, "", "Bench class " + std::to_string(i));
      RegSetDword(HKEY_CLASSES_ROOT, progid, "Flags", static_cast<DWORD>(i));
    }
  }
  ~Populated() { std::filesystem::remove_all(root_); }

  std::filesystem::path HiveFile() const { return root_ / "HKEY_LOCAL_MACHINE.hive"; }

 private:
  std::filesystem::path root_;
};

void ReadProgIdClsid(benchmark::State& state) {
  Populated registry(static_cast<int>(state.range(0)));
  std::string text;
  for (auto _ : state) {
    RegGetString(HKEY_CLASSES_ROOT, "Bench.Class0\\CLSID", "", &text);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(ReadProgIdClsid)->Arg(16)->Arg(512);

// Every read follows a rewrite of the file that bypasses this process's writes.
void ReadAfterOutsideRewrite(benchmark::State& state) {
  Populated registry(static_cast<int>(state.range(0)));
  std::stringstream content;
  content << std::ifstream(registry.HiveFile()).rdbuf();
  const std::string text = content.str();
  std::string value;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(registry.HiveFile(), std::ios::trunc) << text;
    state.ResumeTiming();
    RegGetString(HKEY_CLASSES_ROOT, "Bench.Class0\\CLSID", "", &value);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(ReadAfterOutsideRewrite)->Arg(16)->Arg(512);

}  // namespace

BENCHMARK_MAIN();
