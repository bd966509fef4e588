/*
 * Builds a widget view for each form control by its kind. Kinds in the table get this runtime's
 * views, named after the control and synced once. Any other kind falls back to ui::qt::make_view.
 */
#include <map>
#include <string>

#include "views_impl.h"

namespace com::qt {
namespace {

using Factory = ViewPtr (*)(Control&, QWidget*, ui::qt::EventSink&);

const std::map<std::string, Factory>& factories() {
  // Built once, on the first call. Several kinds share one factory, such as the three kinds of
  // text box.
  static const std::map<std::string, Factory> f = {
      {"textbox", make_text_box_view},
      {"inttext3d", make_text_box_view},
      {"floattextbox", make_text_box_view},
      {"label", make_label_view},
      {"frame", make_frame_view},
      {"menu", make_menu_view},
      {"checkbox", make_check_box_view},
      {"optionbutton", make_option_button_view},
      {"commandbutton", make_command_button_view},
      {"picbutton", make_command_button_view},
      {"sstab", make_tab_view},
      {"vaspread", make_grid_view},
      {"treeview", make_tree_view},
      {"dtpicker", make_date_view},
      {"imagelist", make_placeholder_view},
  };
  return f;
}

}  // namespace

ViewPtr make_form_control_view(Control& control, QWidget* parent, ui::qt::EventSink& sink) {
  auto it = factories().find(control.kind());
  if (it == factories().end()) return ui::qt::make_view(control, parent, sink);
  ViewPtr view = it->second(control, parent, sink);
  view->widget()->setObjectName(QString::fromStdString(control.name()));
  // An empty property makes a view show every property, so the new widget starts out matching the
  // control.
  view->sync("");
  return view;
}

}  // namespace com::qt
