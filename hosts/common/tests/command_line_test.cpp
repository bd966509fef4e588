#include "hostscript/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Parsed {
  bool ok;
  std::string db;
  bool demo = false;
  std::optional<std::string> script;
};

Parsed parse(std::vector<std::string> words) {
  Parsed p{};
  hostscript::CommandLine line;
  line.option("--db", [&](const std::string& v) { p.db = v; });
  line.flag("--demo", [&] { p.demo = true; });
  std::vector<char*> argv;
  std::string self = "host";
  argv.push_back(self.data());
  for (auto& w : words) argv.push_back(w.data());
  p.ok = line.parse(static_cast<int>(argv.size()), argv.data());
  p.script = line.script();
  return p;
}

TEST(CommandLine, OptionsFlagsAndOneScript) {
  Parsed p = parse({"--db", "a.db", "--demo", "run.fund"});
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.db, "a.db");
  EXPECT_TRUE(p.demo);
  EXPECT_EQ(p.script, "run.fund");

  p = parse({});
  EXPECT_TRUE(p.ok);
  EXPECT_FALSE(p.script);
}

TEST(CommandLine, RejectsWhatItCannotPlace) {
  struct Case {
    const char* why;
    std::vector<std::string> words;
  } cases[] = {
      {"unknown option", {"--color"}},
      {"option without its value", {"--db"}},
      {"second script", {"a.fund", "b.fund"}},
      {"empty word", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(parse(c.words).ok);
  }
}

}  // namespace
