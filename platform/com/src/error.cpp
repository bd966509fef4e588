/*
 * Carries error details in ComError exceptions and exposes the last raised error through a
 * process-wide ErrObject automation object. ErrObject's properties read and write its stored
 * ErrorInfo, while Raise records the details and then throws them.
 */
#include "com/error.h"

namespace com {

// what() reports the description, while the full details stay in info_.
ComError::ComError(ErrorInfo info) : std::runtime_error(info.description), info_(std::move(info)) {}

ComError::ComError(std::int32_t number, std::string description, std::string source)
    : ComError(ErrorInfo{number, std::move(description), std::move(source), 0, ""}) {}

ComError::~ComError() = default;

ErrObject::ErrObject() {
  AddRef();  // lives for the whole process
  DefineProperty(
      "Number", [this](Args&) { return Variant(info_.number); },
      [this](Args&, const Variant& v) { info_.number = v.ToLong(); });
  DefineProperty(
      "Description", [this](Args&) { return Variant(info_.description); },
      [this](Args&, const Variant& v) { info_.description = v.ToString(); });
  DefineProperty(
      "Source", [this](Args&) { return Variant(info_.source); },
      [this](Args&, const Variant& v) { info_.source = v.ToString(); });
  DefineProperty(
      "HelpContext", [this](Args&) { return Variant(info_.help_context); },
      [this](Args&, const Variant& v) { info_.help_context = v.ToLong(); });
  DefineProperty(
      "HelpFile", [this](Args&) { return Variant(info_.help_file); },
      [this](Args&, const Variant& v) { info_.help_file = v.ToString(); });
  DefineMethod("Clear", [this](Args&) {
    Clear();
    return Variant();
  });
  // No value is returned because Raise always throws. Arguments are, in order, number, source,
  // description, help file and help context; missing ones default to empty or 0.
  DefineMethod("Raise", [this](Args& a) -> Variant {
    Raise(a[0].ToLong(), a.Has(1) ? a[1].ToString() : "", a.Has(2) ? a[2].ToString() : "",
          a.Has(3) ? a[3].ToString() : "", a.Has(4) ? a[4].ToLong() : 0);
  });
}

void ErrObject::Raise(std::int32_t number, std::string source, std::string description,
                      std::string help_file, std::int32_t help_context) {
  // An empty description takes the standard text, so Raise(9) describes itself as "Subscript out
  // of range".
  if (description.empty()) description = StandardErrorText(number);
  ErrorInfo info{number, std::move(description), std::move(source), help_context,
                 std::move(help_file)};
  // The details are stored before throwing, so Err's properties read the raised error after the
  // exception is caught.
  info_ = info;
  throw ComError(std::move(info));
}

ErrObject& Err() {
  // Allocated once and never deleted, so the returned reference stays valid for the rest of the
  // process.
  static ErrObject* err = new ErrObject();
  return *err;
}

}  // namespace com
