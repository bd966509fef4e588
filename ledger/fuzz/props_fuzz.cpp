// Fuzz target of the session property string. The input is a key, a line break and the property
// text. A lookup answers a piece of the text, the parse builds its table or raises 457 for a
// repeated key; neither may crash or answer text that was not there.
//
// Built with -fsanitize=fuzzer it is a libFuzzer target; otherwise a small driver runs the seeds
// and a fixed number of deterministic mutations of them: props_fuzz [ITERATIONS].
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "MParse.h"
#include "com/error.h"

namespace {

void Check(bool ok, const char* what, const std::string& input) {
  if (ok) return;
  std::cerr << "props_fuzz: " << what << " for input: " << input << "\n";
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string key = cut == std::string::npos ? "Language" : input.substr(0, cut);
  const std::string props = cut == std::string::npos ? input : input.substr(cut + 1);

  const std::string value = ledger::MParse::FindPropValue(props, key);
  Check(value.find(';') == std::string::npos, "a value holding ';'", input);
  Check((props + ";").find(value) != std::string::npos, "a value not in the text", input);

  try {
    ledger::MParse::ParseProps(props);
    for (const auto& [k, v] : ledger::MParse::PropTable()) {
      Check(!k.empty(), "an empty key", input);
      Check(props.find(v) != std::string::npos, "a table value not in the text", input);
    }
  } catch (const com::ComError& e) {
    Check(e.number() == 457, "an error other than 457", input);
  }
  return 0;
}

#ifndef OPTDESK_LIBFUZZER
int main(int argc, char** argv) {
  const long iterations = argc > 1 ? std::atol(argv[1]) : 2000;
  const std::vector<std::string> seeds = {
      "Language\nLanguage=EN;SUBID=JS",      "ID\nSUBID=GL;ID=7;", "DB\nDB={a;ID=9};ID=3;",
      "SUBID\n A = 1 ;DB={x;y=2} junk; C=3", "X\n={;=};;{}=",      "\nLanguage=EN;language=CHT;",
  };
  const std::string alphabet = "=;{} aAIDSUBLanguage\n";
  std::mt19937 rng(20260101);
  auto run = [](const std::string& s) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  for (const auto& s : seeds) run(s);
  for (long i = 0; i < iterations; ++i) {
    std::string s = seeds[rng() % seeds.size()];
    for (int edits = 1 + rng() % 4; edits > 0; --edits) {
      std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
      switch (rng() % 3) {
        case 0:
          s.insert(at, 1, alphabet[rng() % alphabet.size()]);
          break;
        case 1:
          if (at < s.size()) s.erase(at, 1);
          break;
        default:
          if (at < s.size()) s[at] = alphabet[rng() % alphabet.size()];
          break;
      }
    }
    run(s);
  }
  std::cout << "props_fuzz: " << seeds.size() + iterations << " inputs\n";
  return 0;
}
#endif
