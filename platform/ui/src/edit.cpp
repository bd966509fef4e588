/*
 * Text edit controls. An Edit checks typed input with accepts, cuts it to limit_ when that is
 * positive, and stores it and calls on_modified only if the result differs from the current text.
 * MaskedEdit narrows accepts by its mask: masks containing "yyyy" are dates, masks with '#' or '0'
 * are numbers, and any other mask only caps the length.
 */
#include "ui/edit.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace ui {

Edit::Edit(std::string name, std::string kind) : Control(std::move(name), std::move(kind)) {
  register_property(
      "readonly", [this] { return bool_text(read_only_); },
      [this](const std::string& v) { set_read_only(parse_bool(v)); }, false);
}

void Edit::set_read_only(bool value) {
  if (read_only_ == value) return;
  read_only_ = value;
  changed("readonly");
}

void Edit::type_by_user(const std::string& text) {
  // The check runs on the full typed text, before truncation. With limit_ 5, "abcdefg" must pass
  // accepts and is then stored as "abcde".
  if (!accepts(text))
    throw std::invalid_argument(name() + ": \"" + text + "\" does not fit the edit");
  std::string typed = text;
  if (limit_ > 0 && static_cast<int>(typed.size()) > limit_) typed.resize(limit_);
  if (typed == this->text()) return;
  set_text(typed);
  if (on_modified) on_modified();
}

MaskedEdit::MaskedEdit(std::string name) : Edit(std::move(name), "editmask") {
  register_property(
      "mask", [this] { return mask_; }, nullptr);
}

namespace {

bool is_date_mask(const std::string& mask) { return mask.find("yyyy") != std::string::npos; }

// The text must match the mask's length exactly, with literal characters equal and y, m and d
// places holding digits. The digits accumulate into year, month and day. With mask "dd.mm.yyyy",
// day 31 in month 4 fails.
bool fits_date(const std::string& mask, const std::string& text) {
  if (text.size() != mask.size()) return false;
  int year = 0, month = 0, day = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    char m = mask[i];
    if (m != 'y' && m != 'm' && m != 'd') {
      if (text[i] != m) return false;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    int& part = m == 'y' ? year : m == 'm' ? month : day;
    part = part * 10 + (text[i] - '0');
  }
  // February is listed as 29 and reduced by one in non-leap years. A year divisible by 100 but not
  // by 400 is not leap.
  static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return year >= 1 && month >= 1 && month <= 12 && day >= 1 &&
         day <= days[month - 1] - (month == 2 && !leap ? 1 : 0);
}

bool fits_number(const std::string& mask, const std::string& text) {
  size_t point = mask.find('.');
  // Decimal places allowed equal the characters after the mask's point. "###.00" allows 2, and a
  // mask with no point allows none.
  size_t allowed = point == std::string::npos ? 0 : mask.size() - point - 1;
  // The mask's digit places before the point bound the whole part: "###.00" holds up to 999.99.
  size_t whole_places = 0;
  for (size_t i = 0; i < std::min(point, mask.size()); ++i)
    if (mask[i] == '#' || mask[i] == '0') ++whole_places;
  // text[0] is safe to read because accepts returns early on empty text. A leading '-' is skipped.
  size_t i = text[0] == '-' ? 1 : 0, digits = 0, decimals = 0;
  bool seen_point = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '.' && !seen_point) {
      seen_point = true;
    } else if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      (seen_point ? decimals : digits)++;
    } else if (text[i] != ',' || seen_point) {
      return false;
    }
  }
  // At least one digit is required, so "-" or "." alone fails.
  return digits + decimals > 0 && decimals <= allowed && digits <= whole_places;
}

}  // namespace

bool MaskedEdit::accepts(const std::string& text) const {
  // Empty text always fits, which lets the edit be cleared whatever its mask.
  if (text.empty() || mask_.empty()) return true;
  if (is_date_mask(mask_)) return fits_date(mask_, text);
  if (mask_.find_first_of("#0") != std::string::npos) return fits_number(mask_, text);
  return text.size() <= mask_.size();
}

}  // namespace ui
