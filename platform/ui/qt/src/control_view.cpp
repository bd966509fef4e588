/*
 * Makes the Qt view for a model control from a table of factories keyed by control kind, falling
 * back to the unknown-kind view, then names the widget after the control and shows the whole model
 * state once. `sync` shows the common properties (geometry, enabled, visibility, font and colours)
 * and then passes every property on to the view's own `sync_own`.
 */
#include "ui/qt/control_view.h"

#include <map>

#include "ui/qt/scale.h"
#include "ui/qt/style.h"
#include "views.h"

namespace ui::qt {
namespace {

std::map<std::string, ViewFactory>& factories() {
  // A function-local static, so the table exists before the first `register_view` or `make_view`
  // call; registering a built-in kind replaces its factory.
  static std::map<std::string, ViewFactory> f = {
      {"statictext", make_static_text_view},
      {"groupbox", make_group_box_view},
      {"singlelineedit", make_line_edit_view},
      {"editmask", make_line_edit_view},
      {"multilineedit", make_multi_line_edit_view},
      {"commandbutton", make_button_view},
      {"picturebutton", make_button_view},
      {"checkbox", make_toggle_view},
      {"radiobutton", make_toggle_view},
      {"dropdownlistbox", make_drop_down_list_view},
      {"treeview", make_tree_view},
  };
  return f;
}

}  // namespace

void register_view(const std::string& kind, ViewFactory factory) {
  factories()[kind] = std::move(factory);
}

std::unique_ptr<ControlView> make_view(Control& control, QWidget* parent, EventSink& sink) {
  auto it = factories().find(control.kind());
  std::unique_ptr<ControlView> view = it == factories().end()
                                          ? make_unknown_view(control, parent, sink)
                                          : it->second(control, parent, sink);
  view->widget()->setObjectName(QString::fromStdString(control.name()));
  view->sync("");
  return view;
}

ControlView::ControlView(Control& control, QWidget* widget, EventSink& sink)
    : control_(control), widget_(widget), sink_(sink) {}

void ControlView::sync(const std::string& property) {
  const bool all = property.empty();
  if (all || property == "rect") widget_->setGeometry(to_pixels(control_.rect()));
  if (all || property == "enabled") widget_->setEnabled(control_.enabled());
  if (all || property == "visible") widget_->setHidden(!control_.visible());
  if (all || property == "font" || property == "textcolor" || property == "backcolor")
    apply_font_and_colours();
  sync_own(property);
}

void ControlView::apply_font_and_colours() {
  widget_->setFont(to_qfont(control_.font()));
  // The palette starts from the parent's, so a colour the control leaves unset keeps the window's.
  QPalette palette =
      widget_->parentWidget() ? widget_->parentWidget()->palette() : widget_->palette();
  if (QColor text = to_qcolor(control_.text_color()); text.isValid()) {
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(role, text);
  }
  QColor back = to_qcolor(control_.back_color());
  if (back.isValid()) {
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
      palette.setColor(role, back);
  }
  widget_->setPalette(palette);
  // Only a valid back colour fills the background; without one the style's default shows through.
  widget_->setAutoFillBackground(back.isValid());
}

}  // namespace ui::qt
