/*
 * The base for text boxes, adding a locked flag. User typing takes focus and is ignored when
 * locked. When max_length_ is positive, the text is cut to that many characters, and on_change
 * fires only when the resulting text differs from the current one.
 */
#include "com/forms/text_box.h"

#include <cstdio>

namespace com {

TextBox::TextBox(std::string name, std::string kind) : Control(std::move(name), std::move(kind)) {
  register_property(
      "locked", [this] { return ui::bool_text(locked_); },
      [this](const std::string& v) { set_locked(ui::parse_bool(v)); });
}

void TextBox::set_locked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  changed("locked");
}

void TextBox::TypeByUser(const std::string& typed) {
  if (!TakeFocusByUser() || locked_) return;
  std::string t = typed;
  // MaxLength counts characters; cut at a UTF-8 boundary.
  if (max_length_ > 0) {
    int chars = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      // Bytes of the form 10xxxxxx are continuation bytes and are skipped, so only character
      // starts are counted; the cut falls where character number max_length_ would begin. With max
      // 2, "héllo" counts h and é, skips é's second byte, and is cut before the first l to "hé".
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && chars++ == max_length_) {
        t.resize(i);
        break;
      }
    }
  }
  if (t == text()) return;
  set_text(t);
  Fire(on_change);
}

}  // namespace com
