/*
 * Creates or finds controls from a Placement table and sizes them by an estimated text width in
 * twips. TextWidth walks UTF-8 by lead byte, giving one-byte characters the narrow width and all
 * others the wide one. Labels always take their text's width and a fixed height; other rows with
 * width 0 take CaptionWidth of their text.
 */
#include "FormPlacement.h"

#include "com/forms/buttons.h"

namespace ledger {
namespace {

using K = Placement::Kind;

constexpr int kBoxWidth = 330;   // the check square or option circle and its gap
constexpr int kWideChar = 180;   // a Chinese character of "宋体" 9 point
constexpr int kNarrowChar = 90;  // a Latin character
constexpr int kMargin = 60;
constexpr int kLabelHeight = 180;

// Example: "OK" is 2×90 = 180. "利息" is two 3-byte characters, so 360, and CaptionWidth gives
// 330+360+60 = 750.
int TextWidth(const std::string& text) {
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    width += length == 1 ? kNarrowChar : kWideChar;
    i += length;
  }
  return width;
}

// Bound rows create nothing; they are looked up by name, so those controls must already exist on
// the form.
com::Control& Make(com::Form& form, const Placement& p) {
  switch (p.kind) {
    case K::Label: {
      auto* label = form.Add<com::Label>(p.name);
      label->set_autosize(true);
      return *label;
    }
    case K::Frame:
      return *form.Add<com::Frame>(p.name);
    case K::Borderless: {
      auto* frame = form.Add<com::Frame>(p.name);
      frame->set_border(false);
      return *frame;
    }
    case K::Button:
      return *form.Add<com::PicButton>(p.name);
    case K::Bound:
      break;
  }
  return form.Get<com::Control>(p.name);
}

}  // namespace

int CaptionWidth(const std::string& caption) { return kBoxWidth + TextWidth(caption) + kMargin; }

void Place(com::Form& form, std::span<const Placement> rows) {
  for (const Placement& p : rows) {
    com::Control& c = Make(form, p);
    // Without a caption the control keeps its text, and the width below is measured from that
    // text.
    if (p.caption) c.set_text(p.caption);
    c.set_container(p.container);
    ui::Rect r{p.x, p.y, p.width, p.height};
    if (p.kind == K::Label) {
      r.width = TextWidth(c.text());
      r.height = kLabelHeight;
    } else if (r.width == 0) {
      r.width = CaptionWidth(c.text());
    }
    c.set_rect(r);
  }
}

}  // namespace ledger
