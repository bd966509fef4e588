/*
 * Hands out failure texts at most once each. fail_statement makes the nth later take_statement
 * return its text after the earlier calls get nothing, and fail_commit arms the next take_commit.
 * While paused_ is set, nothing is counted or consumed.
 */
#include "pb/fault_hook.h"

namespace pb {

void FaultHook::fail_statement(long nth, std::string text) {
  statement_countdown_ = nth > 0 ? nth : 0;
  statement_text_ = std::move(text);
}

void FaultHook::fail_commit(std::string text) { commit_text_ = std::move(text); }

void FaultHook::clear() {
  statement_countdown_ = 0;
  statement_text_.clear();
  commit_text_.reset();
}

std::optional<std::string> FaultHook::take_statement() {
  // Example: nth 3 counts down 3→2→1 and returns nothing on the first two calls, then returns the
  // text on the third and stays disarmed at 0. An nth of 0 or less never fires.
  if (paused_ || statement_countdown_ == 0 || --statement_countdown_ > 0) return std::nullopt;
  return std::move(statement_text_);
}

std::optional<std::string> FaultHook::take_commit() {
  if (paused_ || !commit_text_) return std::nullopt;
  std::optional<std::string> text = std::move(commit_text_);
  commit_text_.reset();
  return text;
}

}  // namespace pb
