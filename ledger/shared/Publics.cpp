/*
 * Keeps the shared dialog services' process-wide state in one State: the wait counter and the
 * suite UI and utility objects, each created on first use. ResetState discards all three, so the
 * objects are created again when next asked for.
 */
#include "Publics.h"

#include "Edition.h"
#include "MMTS.h"
#include "Strings.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/msgbox.h"
#include "com/screen.h"

namespace ledger::Publics {
namespace {

struct State {
  int waits = 0;
  com::Variant ui;
  com::Variant utility;
};

State& state() {
  static State s;
  return s;
}

// The project's title, which the runtime shows on boxes that have none.
[[maybe_unused]] const bool titled = (com::SetAppTitle(&titled, "LedgerParamLib"), true);

}  // namespace

void BeginWait() {
  // Post-increment: only the call that finds the count at 0 sets the hourglass, so nested waits
  // show it once.
  if (state().waits++ == 0) com::GetScreen().SetMousePointer(com::vbHourglass);
}

void EndWait() {
  State& s = state();
  if (s.waits == 0) com::Err().Raise(1, "Publics.EndWait");
  if (--s.waits == 0) com::GetScreen().SetMousePointer(com::vbDefault);
}

int WaitCount() { return state().waits; }

com::Variant SuiteUI() {
  State& s = state();
  // An empty Variant marks the object as not yet created; after the first call the same object is
  // reused.
  if (s.ui.IsEmpty()) s.ui = com::CreateObject(Strings::kSuiteUI);
  return s.ui;
}

com::Variant SuiteUtility() {
  State& s = state();
  if (s.utility.IsEmpty()) s.utility = com::CreateObject(Strings::kSuiteUtility);
  return s.utility;
}

void ShowErrorInfo() {
  com::Call(SuiteUI(), "ShowErrorInfo", com::Ptr<com::Dispatch>(&com::Err()), com::Variant());
}

void ShowMessage(const std::string& text) { com::Call(SuiteUI(), "ShowMessage", text); }

int AskQuestion(const std::string& text) {
  const char* title = ThisEdition().question_title;
  return com::MsgBox(text, com::vbYesNoCancel | com::vbQuestion, title ? MMTS::ResText(title) : "");
}

void ResetState() { state() = State{}; }

}  // namespace ledger::Publics
