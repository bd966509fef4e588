#pragma once
// Raised automation errors and the process's error object (number, description, source, help).
#include <cstdint>
#include <stdexcept>
#include <string>

#include "com/dispatch.h"

namespace com {

struct ErrorInfo {
  std::int32_t number = 0;
  std::string description;
  std::string source;
  std::int32_t help_context = 0;
  std::string help_file;
};

// What a failing late-bound call or Raise throws; the caller's trap copies it into Err().
class ComError : public std::runtime_error {
 public:
  explicit ComError(ErrorInfo info);
  ComError(std::int32_t number, std::string description, std::string source = "");
  ~ComError() override;
  const ErrorInfo& info() const { return info_; }
  std::int32_t number() const { return info_.number; }

 private:
  ErrorInfo info_;
};

// The error object: one per process, reachable late-bound (Number, Description, Source,
// HelpContext, HelpFile, Raise, Clear) so that it can be handed to a suite object.
class ErrObject final : public AutoObject {
 public:
  const ErrorInfo& info() const { return info_; }
  std::int32_t Number() const { return info_.number; }
  const std::string& Description() const { return info_.description; }
  const std::string& Source() const { return info_.source; }

  // What a trap does on entry: the error becomes the pending one.
  void Set(const ErrorInfo& info) { info_ = info; }
  void Clear() { info_ = {}; }
  // Throws; a description left empty takes the standard text of well-known numbers.
  [[noreturn]] void Raise(std::int32_t number, std::string source = "",
                          std::string description = "", std::string help_file = "",
                          std::int32_t help_context = 0);
  // Save and restore around code that must not disturb the pending error.
  ErrorInfo Save() const { return info_; }
  void Restore(const ErrorInfo& saved) { info_ = saved; }

 private:
  friend ErrObject& Err();
  ErrObject();
  ~ErrObject() override = default;
  ErrorInfo info_;
};

ErrObject& Err();

// Runs body; a ComError it throws becomes the pending error and true is answered.
template <class F>
bool Trap(F&& body) {
  try {
    body();
    return false;
  } catch (const ComError& e) {
    Err().Set(e.info());
    return true;
  }
}

}  // namespace com
