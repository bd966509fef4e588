#include "hostscript/box_answers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "hostscript/script.h"

namespace {

const ui::MessageBoxRequest kQuestion{"确认", "确认删除该区域", ui::Icon::Question,
                                      ui::Buttons::YesNo};

TEST(BoxAnswers, TerminalAsksAgainUntilAnAnswerFits) {
  struct Case {
    const char* typed;
    ui::Answer answer;
    const char* printed;
  } const cases[] = {
      {"no\n", ui::Answer::No,
       "box title=\"确认\" text=\"确认删除该区域\" icon=question buttons=yesno\n? yesno: "
       "box title=\"确认\" text=\"确认删除该区域\" icon=question buttons=yesno answer=no\n"},
      // A mistyped word, then an answer of the wrong buttons (with a stray word after it that
      // must not answer the repeated question), then one that fits.
      {"y\nok yes\nyes\n", ui::Answer::Yes,
       "box title=\"确认\" text=\"确认删除该区域\" icon=question buttons=yesno\n? yesno: "
       "box title=\"确认\" text=\"确认删除该区域\" icon=question buttons=yesno answer=y\n"
       "not an answer to yesno: y\n"
       "box title=\"确认\" text=\"确认删除该区域\" icon=question buttons=yesno\n? yesno: "
       "box title=\"确认\" text=\"确认删除该区域\" icon=question buttons=yesno answer=ok\n"
       "not an answer to yesno: ok\n"
       "box title=\"确认\" text=\"确认删除该区域\" icon=question buttons=yesno\n? yesno: "
       "box title=\"确认\" text=\"确认删除该区域\" icon=question buttons=yesno answer=yes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    hostscript::BoxAnswers answers;
    std::istringstream terminal(c.typed);
    std::ostringstream out;
    EXPECT_EQ(answers.answer(kQuestion, out, &terminal), c.answer);
    EXPECT_EQ(out.str(), c.printed);
  }
}

TEST(BoxAnswers, ScriptsStopAtAnAnswerThatDoesNotFitOrNone) {
  hostscript::BoxAnswers answers;
  std::ostringstream out;
  answers.queue({"answer", "ok"});
  EXPECT_THROW(answers.answer(kQuestion, out, nullptr), hostscript::ScriptError);
  EXPECT_THROW(answers.answer(kQuestion, out, nullptr), hostscript::Unanswered);
  // A terminal that ends without a fitting answer leaves the question unanswered.
  std::istringstream terminal("maybe\n");
  EXPECT_THROW(answers.answer(kQuestion, out, &terminal), hostscript::Unanswered);
}

}  // namespace
