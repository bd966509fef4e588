// A driver for compilers without libFuzzer: runs every given file (or the files of every given
// folder), then -runs=N deterministic mutations of them, and prints how many inputs it ran.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size);

namespace {

void run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Returns a copy of s with 1 to 4 random edits. Each edit picks a position `at` and one of five
// kinds: flip one bit, overwrite a byte, cut the string at `at`, insert a random byte before `at`,
// or append up to 63 bytes copied from `at` onward. For example, "abc" with at=1 and kind 2
// becomes "a".
std::string mutate(std::string s, std::mt19937& rng) {
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    // On an empty string `at` is 0, so resize, insert and substr all stay in range, and the two
    // byte edits are skipped.
    size_t at = s.empty() ? 0 : rng() % s.size();
    switch (rng() % 5) {
      case 0:
        if (!s.empty()) s[at] = static_cast<char>(s[at] ^ (1u << (rng() % 8)));
        break;
      case 1:
        if (!s.empty()) s[at] = static_cast<char>(rng());
        break;
      case 2:
        s.resize(at);
        break;
      case 3:
        s.insert(at, 1, static_cast<char>(rng()));
        break;
      case 4:
        s.append(s.substr(at, rng() % 64));
        break;
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 0;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // rfind at position 0 checks for the prefix. A later -runs= overrides an earlier one, and
    // every other argument is read as a seed.
    if (a.rfind("-runs=", 0) == 0) {
      runs = std::stol(a.substr(6));
      continue;
    }
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(a)) {
      for (const auto& e : std::filesystem::directory_iterator(a)) files.push_back(e.path());
    } else {
      files.push_back(a);
    }
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      seeds.push_back(s.str());
    }
  }
  // An empty seed keeps seeds.size() above zero, which the modulo on the mutation loop needs.
  if (seeds.empty()) seeds.push_back("");
  for (const auto& s : seeds) run(s);
  // The fixed seed makes the mutation sequence repeat exactly for the same seeds and -runs value.
  std::mt19937 rng(20261212);
  for (long i = 0; i < runs; ++i) run(mutate(seeds[rng() % seeds.size()], rng));
  std::cout << "ran " << seeds.size() + runs << " inputs\n";
  return 0;
}
