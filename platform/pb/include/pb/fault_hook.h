#pragma once
// A test hook of the transaction object: the Nth statement from now on, or the next commit, fails
// as the server would fail it, so that tests can walk a save path's failure at every step.
#include <optional>
#include <string>

namespace pb {

class FaultHook {
 public:
  static constexpr const char* kDefaultText = "injected failure";

  // The nth statement from now on (1: the next one) fails with `text`; once, then the hook is off.
  void fail_statement(long nth, std::string text = kDefaultText);
  // The next commit fails with `text`; once.
  void fail_commit(std::string text = kDefaultText);
  void clear();

  // Counts one statement; the text to fail it with when it is the chosen one.
  std::optional<std::string> take_statement();
  // The text to fail this commit with, when a commit failure is armed.
  std::optional<std::string> take_commit();

  // Statements still to go before the armed one (0: none armed); whether a commit failure is armed.
  long statements_to_go() const { return statement_countdown_; }
  bool commit_armed() const { return commit_text_.has_value(); }

  // While one lives, statements are not counted and nothing fails: what a host runs to inspect the
  // database must neither trip nor move a fault meant for the windows.
  class Pause {
   public:
    explicit Pause(FaultHook& hook) : hook_(hook), was_(hook.paused_) { hook.paused_ = true; }
    ~Pause() { hook_.paused_ = was_; }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    FaultHook& hook_;
    bool was_;
  };

 private:
  long statement_countdown_ = 0;
  std::string statement_text_;
  std::optional<std::string> commit_text_;
  bool paused_ = false;
};

}  // namespace pb
