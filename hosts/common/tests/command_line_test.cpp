/*
 * Tests CommandLine. Options with a value and flags call their callbacks, and one bare word
 * becomes the script. --help, --version and --man set what is asked instead of a run. described
 * lists rows in registration order with the standard flags last. Words that parse cannot place
 * make it return false.
 */
#include "hostscript/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Parsed {
  bool ok;
  std::string db;
  bool demo = false;
  std::optional<std::string> script;
  hostscript::CommandLine::Asked asked;
};

// Builds an argv with "host" at index zero, so parse sees only the given words after it. words is
// a local copy, so its data() pointers stay valid through the call.
Parsed parse(std::vector<std::string> words) {
  Parsed p{};
  hostscript::CommandLine line;
  line.option("--db", "PATH", "the database", [&](const std::string& v) { p.db = v; });
  line.flag("--demo", "the demo", [&] { p.demo = true; });
  std::vector<char*> argv;
  std::string self = "host";
  argv.push_back(self.data());
  for (auto& w : words) argv.push_back(w.data());
  p.ok = line.parse(static_cast<int>(argv.size()), argv.data());
  p.script = line.script();
  p.asked = line.asked();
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

TEST(CommandLine, StandardFlagsAskInsteadOfARun) {
  using Asked = hostscript::CommandLine::Asked;
  const struct {
    const char* word;
    Asked asked;
  } cases[] = {{"--help", Asked::Help}, {"--version", Asked::Version}, {"--man", Asked::Manual}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // --demo comes first in each case, so a standard flag is still asked for after an ordinary
    // flag.
    Parsed p = parse({"--demo", c.word});
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.asked, c.asked);
  }
  // Without any standard flag, what is asked is a plain run.
  EXPECT_EQ(parse({"--demo"}).asked, Asked::Run);
}

TEST(CommandLine, DescribesItsOptionsInOrderStandardFlagsLast) {
  hostscript::CommandLine line;
  line.option("--db", "PATH", "the database", [](const std::string&) {});
  line.flag("--demo", "the demo", [] {});
  std::vector<std::string> names;
  // A flag has no value, so its entry shows nothing after the bar.
  for (const auto& d : line.described()) names.push_back(d.name + "|" + d.value);
  EXPECT_EQ(names,
            (std::vector<std::string>{"--db|PATH", "--demo|", "--help|", "--version|", "--man|"}));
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
  // Each must fail: "--db" at the end has no value to take, and a second bare word would be a
  // second script.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(parse(c.words).ok);
  }
}

}  // namespace
