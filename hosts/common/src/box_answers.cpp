/*
 * Answers message boxes from a queue of words the script gives ahead of time, and prints each box
 * as one line with its answer. queue() checks the words and stores them, and answer() takes one
 * word for each box. When the queue is empty, answer() either asks the terminal for more words or
 * ends the script with Unanswered. A box with only an Ok button answers itself and leaves the
 * queue untouched.
 */
#include "hostscript/box_answers.h"

#include <optional>

#include "hostscript/script.h"

namespace hostscript {
namespace {

std::optional<ui::Answer> parse_answer(const std::string& s) {
  if (s == "yes") return ui::Answer::Yes;
  if (s == "no") return ui::Answer::No;
  if (s == "cancel") return ui::Answer::Cancel;
  if (s == "ok") return ui::Answer::Ok;
  return std::nullopt;
}

bool answer_fits(ui::Answer a, ui::Buttons b) {
  switch (b) {
    case ui::Buttons::Ok:
      return a == ui::Answer::Ok;
    case ui::Buttons::YesNo:
      return a == ui::Answer::Yes || a == ui::Answer::No;
    case ui::Buttons::YesNoCancel:
      // With three buttons any answer but ok fits: yes, no or cancel.
      return a != ui::Answer::Ok;
    case ui::Buttons::OkCancel:
      return a == ui::Answer::Ok || a == ui::Answer::Cancel;
  }
  return false;
}

}  // namespace

void BoxAnswers::queue(const std::vector<std::string>& args) {
  if (args.size() < 2) throw ScriptError("answer takes yes, no, cancel or ok");
  // The loop starts at 1 because args[0] is the command's own word.
  for (size_t i = 1; i < args.size(); ++i) {
    if (!parse_answer(args[i])) throw ScriptError("not an answer: " + args[i]);
    queue_.push_back(args[i]);
  }
}

ui::Answer BoxAnswers::answer(const ui::MessageBoxRequest& r, std::ostream& out,
                              std::istream* terminal) {
  auto head = [&] {
    out << "box title=" << quote(r.title) << " text=" << quote(r.text)
        << " icon=" << ui::icon_name(r.icon) << " buttons=" << ui::buttons_name(r.buttons);
  };
  head();
  if (r.buttons == ui::Buttons::Ok) {
    out << " answer=ok\n";
    return ui::Answer::Ok;
  }
  for (;;) {
    while (queue_.empty()) {
      if (!terminal) {
        out << " answer=none\n";
        out.flush();
        throw Unanswered{};
      }
      out << "\n? " << ui::buttons_name(r.buttons) << ": " << std::flush;
      std::string line;
      if (!std::getline(*terminal, line)) throw Unanswered{};
      // Typed words go into the queue unchecked, and a bad one is caught below when it is taken,
      // the same as a scripted one.
      for (auto& t : tokenize(line)) queue_.push_back(t);
      head();
    }
    std::string given = queue_.front();
    queue_.pop_front();
    auto a = parse_answer(given);
    if (a && answer_fits(*a, r.buttons)) {
      out << " answer=" << ui::answer_name(*a) << "\n";
      return *a;
    }
    out << " answer=" << given << "\n";
    // From a script a wrong answer is an error; only a person at the terminal gets asked again.
    if (!terminal)
      throw ScriptError("answer " + given + " does not fit buttons " + ui::buttons_name(r.buttons));
    // A person mistyped: the question stays open and is asked again, so the window's action is
    // not dropped halfway. The rest of the mistyped line goes too.
    queue_.clear();
    out << "not an answer to " << ui::buttons_name(r.buttons) << ": " << given << "\n";
    head();
  }
}

}  // namespace hostscript
