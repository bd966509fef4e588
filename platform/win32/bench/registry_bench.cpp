// Reading one string from a hive of the given number of class registrations, as each ProgID
// creation does, and the same read after another handle on the file rewrote it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hive.h"
#include "win32/registry.h"

namespace {

using namespace win32;

detail::HiveKey& Child(detail::HiveKey& parent, const std::string& name) {
  detail::HiveKey& child = parent.children[name];
  child.name = name;
  return child;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A registry of its own, its machine hive holding `classes` ProgIDs of a few values each; the
// hive is built in memory and stored once, as one write per value would take long for large ones.
class Populated {
 public:
  explicit Populated(int classes)
      : root_(std::filesystem::temp_directory_path() /
              ("optdesk-registry-bench-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    detail::Hive hive;
    detail::HiveKey& software = Child(hive.Root(), "SOFTWARE");
    detail::HiveKey& classesKey = Child(software, "Classes");
    for (int i = 0; i < classes; ++i) {
      detail::HiveKey& progid = Child(classesKey, "Bench.Class" + std::to_string(i));
      progid.SetValue("", REG_SZ, Bytes("Bench class " + std::to_string(i)));
      Child(progid, "CLSID")
          .SetValue("", REG_SZ,
                    Bytes("{00000000-0000-0000-0000-" + std::to_string(100000000000 + i) + "}"));
    }
    std::ofstream(HiveFile(), std::ios::binary) << hive.Serialize();
    RegSetRoot(root_);
  }
  ~Populated() { std::filesystem::remove_all(root_); }

  std::filesystem::path HiveFile() const { return root_ / "HKEY_LOCAL_MACHINE.hive"; }

 private:
  std::filesystem::path root_;
};

void ReadProgIdClsid(benchmark::State& state) {
  Populated registry(static_cast<int>(state.range(0)));
  // A file modified within the clock's granularity is parsed again on each read: measure the
  // steady state after that.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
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
