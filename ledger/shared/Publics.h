#pragma once
// Shared services of the dialogs: the wait counter, the suite's global UI and utility objects,
// and the error-reporting convention.
#include <string>
#include <utility>

#include "com/error.h"
#include "com/variant.h"

namespace ledger::Publics {

// The first BeginWait shows the hourglass; the EndWait that brings the count back to 0 restores
// the default pointer. An EndWait without a BeginWait raises error 1.
void BeginWait();
void EndWait();
int WaitCount();

com::Variant SuiteUI();
com::Variant SuiteUtility();

// Hands the pending error to the suite UI object's error box.
void ShowErrorInfo();
// The dialogs' handlers' error convention: runs `handler` under the error trap and shows an error
// it raised.
template <class F>
void Trapped(F&& handler) {
  if (com::Trap(std::forward<F>(handler))) ShowErrorInfo();
}
// A rule message, already translated by the caller.
void ShowMessage(const std::string& text);
// The standard question box (Yes, No, Cancel), titled as the build says: the translated
// "泓岳提示", or the application's own title.
int AskQuestion(const std::string& text);

void ResetState();

}  // namespace ledger::Publics
