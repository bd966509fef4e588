// The session services every dialog uses: the property string, translated texts, the computer
// name, the wait counter, the function lock and help.
#include <cstdlib>

#include "MNetControl.h"
#include "WaitCursor.h"
#include "com/error.h"
#include "com/screen.h"
#include "fixture.h"

namespace ledger::testing {
namespace {

TEST(PropValueTest, FindsAKeyOnlyWhereAPairStarts) {
  struct Case {
    const char* name;
    const char* props;
    const char* key;
    const char* value;
  };
  // Keys match ignoring case, and the first occurrence wins. A braced value is skipped while
  // looking for a key, but the value it answers still ends at the first semicolon. An unclosed
  // brace ends the search with "".
  constexpr Case kCases[] = {
      {"last key without a final semicolon", "Language=EN;SUBID=JS", "SUBID", "JS"},
      {"key written in lower case", "language=en;", "LANGUAGE", "en"},
      {"repeated key answers the first", "Language=EN;Language=CHT;", "Language", "EN"},
      {"not inside a longer key", "SUBID=GL;ID=7;", "ID", "7"},
      {"longer key after a shorter one", "ID=7;SUBID=GL", "SUBID", "GL"},
      {"not inside a braced value", "DB={a;ID=9};ID=3;", "ID", "3"},
      {"a braced value is cut at its first semicolon", "DB={a;b};SUBID=JS;", "DB", "{a"},
      {"the value is not trimmed", "Language= EN ;", "Language", " EN "},
      {"blanks before a key", "A=1; SUBID=JS;", "SUBID", "JS"},
      {"a pair without equals sign is passed over", "junk;SUBID=JS;", "SUBID", "JS"},
      {"missing key", "X=1;", "Y", ""},
      {"unclosed brace ends the search", "DB={a;SUBID=JS;", "SUBID", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MParse::FindPropValue(c.props, c.key), c.value);
  }
}

// Unlike FindPropValue, ParseProps trims blanks around keys and values and keeps a braced value
// whole without its braces. It skips pieces that have no equals sign.
TEST(ParsePropsTest, ReadsBracedValuesAndRefusesRepeatedKeys) {
  MParse::ParseProps(" A = 1 ;DB={x;y=2} junk; C=3");
  const auto& t = MParse::PropTable();
  EXPECT_EQ(t.at("A"), "1");
  EXPECT_EQ(t.at("DB"), "x;y=2");
  EXPECT_EQ(t.at("C"), "3");
  // Three entries show that "junk" was not stored.
  EXPECT_EQ(t.size(), 3u);

  try {
    // A and a are one key ignoring case, so the repeat raises error 457.
    MParse::ParseProps("A=1;a=2;");
    FAIL() << "a repeated key must fail";
  } catch (const com::ComError& e) {
    EXPECT_EQ(e.number(), 457);
  }
  // An empty string leaves the table empty, replacing what the previous parse stored.
  MParse::ParseProps("");
  EXPECT_TRUE(MParse::PropTable().empty());
}

class SessionServicesTest : public SessionTest {};

TEST_F(SessionServicesTest, EmptyPropertyStringAnswersTheCurrentLanguage) {
  SetProps("");
  suite::Suite::Get().language = "CHT";
  // With no properties set, SUBID answers the suite's current language, here CHT.
  EXPECT_EQ(MParse::GetPropValue("SUBID"), "CHT");
}

TEST_F(SessionServicesTest, ChineseTextsPassUnchangedWithoutALoader) {
  // Under the fixture's starting properties the text comes back unchanged and no loader is ever
  // created.
  EXPECT_EQ(MMTS::ResText("  '系统参数'  "), "  '系统参数'  ");
  EXPECT_EQ(suite::Suite::Get().loaders_created, 0);
}

TEST_F(SessionServicesTest, TranslationKeepsBlanksAndQuotesAndIsCached) {
  SetProps("Language=en;");
  auto& table = suite::Suite::Get().translations["EN"];
  table["系统参数"] = "System parameters";
  table["保存"] = "Save";
  // Outer blanks and single quotes are stripped for the lookup and put back around the result. The
  // lower-case "en" finds the table stored under "EN".
  EXPECT_EQ(MMTS::ResText("  '系统参数'  "), "  'System parameters'  ");
  table["系统参数"] = "changed since";
  // The first answer is cached, so changing the table afterwards has no effect.
  EXPECT_EQ(MMTS::ResText("  '系统参数'  "), "  'System parameters'  ");
  EXPECT_EQ(MMTS::ResText("保存"), "Save");
  EXPECT_EQ(MMTS::ResText("it's"), "it s");  // quotes inside become blanks
  EXPECT_EQ(MMTS::ResText("   "), "   ");
  // One loader serves every lookup in the language.
  EXPECT_EQ(suite::Suite::Get().loaders_created, 1);
}

TEST_F(SessionServicesTest, TranslationLeavesThePendingErrorAlone) {
  SetProps("Language=EN;");
  suite::Suite::Get().translations["EN"]["保存"] = "Save";
  com::Err().Set({5, "boom", "caller", 7, "help.chm"});
  EXPECT_EQ(MMTS::ResText("保存"), "Save");
  // Translating must keep every field of the pending error, including its help context.
  EXPECT_EQ(com::Err().Number(), 5);
  EXPECT_EQ(com::Err().Description(), "boom");
  EXPECT_EQ(com::Err().info().help_context, 7);
  com::Err().Clear();
}

TEST_F(SessionServicesTest, FailedTranslationAnswersAndCachesTheTextUnchanged) {
  SetProps("Language=FR;");  // no resource file for it
  com::Err().Set({91, "pending", "caller", 0, ""});
  EXPECT_EQ(MMTS::ResText("  '保存'  "), "  '保存'  ");
  EXPECT_EQ(com::Err().Number(), 91);
  suite::Suite::Get().translations["FR"]["保存"] = "Enregistrer";
  // The unchanged answer is cached for this exact text. The bare text below is looked up anew and
  // finds the entry added later, so the cache key includes the blanks and quotes.
  EXPECT_EQ(MMTS::ResText("  '保存'  "), "  '保存'  ");  // the failure was cached
  EXPECT_EQ(MMTS::ResText("保存"), "Enregistrer");
  com::Err().Clear();
}

TEST_F(SessionServicesTest, FormattedTextFillsItsArgumentsAfterTranslation) {
  SetProps("Language=EN;");
  suite::Suite::Get().translations["EN"]["科目[ %1 ]必须是总账科目!"] =
      "Account [ %1 ] must be top-level!";
  // The text with %1 still in it is translated first; the argument is filled into the translation.
  EXPECT_EQ(MMTS::ResTextFmt("科目[ %1 ]必须是总账科目!", {com::Variant("4103")}),
            "Account [ 4103 ] must be top-level!");
}

TEST_F(SessionServicesTest, ComputerNameFallsBackToNoName) {
  struct Case {
    const char* name;
    std::string env;
    const char* expected;
  };
  const Case kCases[] = {
      {"plain", "PC-ACCOUNTS", "PC-ACCOUNTS"},
      {"blanks are trimmed", "  PC1 ", "PC1"},
      {"39 characters fit the buffer", std::string(39, 'a'), nullptr},
      {"40 characters do not", std::string(40, 'a'), "NoName"},
  };
  const char* saved = std::getenv("COMPUTERNAME");
  // The value is copied because setenv may invalidate the pointer getenv returned.
  std::string keep = saved ? saved : "";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    setenv("COMPUTERNAME", c.env.c_str(), 1);
    EXPECT_EQ(MNetControl::GetComputerName(), c.expected ? c.expected : c.env);
  }
  if (saved)
    setenv("COMPUTERNAME", keep.c_str(), 1);
  else
    unsetenv("COMPUTERNAME");
}

TEST_F(SessionServicesTest, WaitCounterShowsTheHourglassWhileAnyWaitLives) {
  std::vector<int> pointers;
  com::GetScreen().OnMousePointer([&](int p) { pointers.push_back(p); });
  {
    WaitCursor outer;
    {
      WaitCursor inner;
      EXPECT_EQ(Publics::WaitCount(), 2);
    }
    EXPECT_EQ(com::GetScreen().MousePointer(), com::vbHourglass);
  }
  // Only two pointer changes occur: the hourglass when the first wait starts and the default when
  // the count returns to zero; the inner wait sets nothing.
  EXPECT_EQ(pointers, (std::vector<int>{com::vbHourglass, com::vbDefault}));
  try {
    Publics::EndWait();
    FAIL() << "an unbalanced EndWait must fail";
  } catch (const com::ComError& e) {
    EXPECT_EQ(e.number(), 1);
  }
  // A failing EndWait leaves the count at zero rather than negative.
  EXPECT_EQ(Publics::WaitCount(), 0);
  com::GetScreen().OnMousePointer(nullptr);
}

TEST_F(SessionServicesTest, FunctionLockHeldByAnotherUserIsAConflict) {
  setenv("COMPUTERNAME", "PC1", 1);
  int task = MNetControl::ExecFunc(0, "pu08", 2024, 5);
  EXPECT_GT(task, 0);
  MNetControl::ReleaseFunc(task);
  // ReleaseFunc takes the task by reference and zeroes it, so a second release finds nothing and
  // makes no call.
  EXPECT_EQ(task, 0);
  MNetControl::ReleaseFunc(task);  // nothing to release: no call
  EXPECT_EQ(Lines("call "), (std::vector<std::string>{"call taskexec 0 \"pu08\" \"PC1\" 3 2024 5",
                                                      "call CommitTask " + std::to_string(1)}));

  suite::Suite::Get().db().Exec(
      "INSERT INTO t_TaskLock (FFuncCode, FUserName) VALUES ('pu08', 'other')");
  SetProps("Language=EN;");
  suite::Suite::Get().translations["EN"]["当前使用的功能与其他用户有冲突,目前无法使用!"] =
      "Conflict";
  try {
    // The optional last argument is appended to the taskexec call, quoted.
    MNetControl::ExecFunc(0, "pu08", 2024, 5, com::Variant("x"));
    FAIL() << "a held function must be refused";
  } catch (const com::ComError& e) {
    EXPECT_EQ(e.number(), 16390);
    EXPECT_EQ(e.info().source, "MNetControl.ExecFunc");
    EXPECT_EQ(e.info().description, "Conflict");
  }
  // The taskexec call is made before the refusal is raised.
  EXPECT_EQ(log_.back(), "call taskexec 0 \"pu08\" \"PC1\" 3 2024 5 \"x\"");
}

TEST_F(SessionServicesTest, OnlyF1OpensHelp) {
  // Only key code 112 opens help; any other code answers false and makes no call.
  EXPECT_FALSE(MMTS::ShowHelp(113, 120053));
  EXPECT_TRUE(Lines("call ShowHELP").empty());
  EXPECT_TRUE(MMTS::ShowHelp(112, 120053));
  EXPECT_EQ(Lines("call ShowHELP"),
            (std::vector<std::string>{"call ShowHELP 120053 0 \"\" 0 \"\" 0"}));
}

}  // namespace
}  // namespace ledger::testing
