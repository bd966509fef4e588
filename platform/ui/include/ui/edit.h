#pragma once
#include <functional>

#include "ui/control.h"

namespace ui {

// Single-line, multi-line and masked edits. The user's typing ends with `modified`, raised when the
// edit is left with a text different from the one it had.
class Edit : public Control {
 public:
  Edit(std::string name, std::string kind);

  bool read_only() const { return read_only_; }
  void set_read_only(bool value);
  int limit() const { return limit_; }
  void set_limit(int limit) { limit_ = limit; }

  // What a user does: types the whole text and leaves the edit. Throws std::invalid_argument for
  // a text the edit cannot hold (a masked edit's text that does not fit its mask).
  void type_by_user(const std::string& text);
  virtual bool accepts(const std::string& /*text*/) const { return true; }

  std::function<void()> on_modified;

 private:
  bool read_only_ = false;
  int limit_ = 0;  // 0: unlimited
};

class SingleLineEdit : public Edit {
 public:
  explicit SingleLineEdit(std::string name) : Edit(std::move(name), "singlelineedit") {}
};

class MultiLineEdit : public Edit {
 public:
  explicit MultiLineEdit(std::string name) : Edit(std::move(name), "multilineedit") {}
};

// An edit whose text follows a mask: "yyyy-mm-dd" for dates, "###.00"-style for numbers, or a
// literal text mask. The text holds what the mask displays.
class MaskedEdit : public Edit {
 public:
  explicit MaskedEdit(std::string name);

  const std::string& mask() const { return mask_; }
  // Dates must be real dates in the mask's layout, numbers digits with at most the mask's
  // decimals; an empty text always fits.
  bool accepts(const std::string& text) const override;
  void set_mask(std::string mask) { mask_ = std::move(mask); }
  bool drop_down_calendar() const { return drop_down_calendar_; }
  void set_drop_down_calendar(bool value) { drop_down_calendar_ = value; }

 private:
  std::string mask_;
  bool drop_down_calendar_ = false;
};

}  // namespace ui
