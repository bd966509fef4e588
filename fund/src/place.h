#pragma once
// Setting up a control of a window's create event in one line: caption, position, tab order.
#include <string>

#include "ui/control.h"

namespace fund {

// Colours are 0xBBGGRR.
constexpr long kBlue = 0xFF0000;

template <class T>
T* place(T* control, const std::string& text, ui::Rect rect, int tab_order = 0) {
  control->set_text(text);
  control->set_rect(rect);
  control->set_tab_order(tab_order);
  return control;
}

}  // namespace fund
