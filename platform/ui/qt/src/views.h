/*
 * Declares one factory per control kind. Each factory creates its widget under parent and returns
 * a ControlView that binds that widget to the control and passes user events through the
 * EventSink.
 */
#pragma once
// The views of the control model's own kinds, one file per family.
#include <memory>

#include "ui/qt/control_view.h"

namespace ui::qt {

std::unique_ptr<ControlView> make_static_text_view(Control&, QWidget* parent, EventSink&);
std::unique_ptr<ControlView> make_group_box_view(Control&, QWidget* parent, EventSink&);
// Used for kinds that have no view of their own.
std::unique_ptr<ControlView> make_unknown_view(Control&, QWidget* parent, EventSink&);
std::unique_ptr<ControlView> make_line_edit_view(Control&, QWidget* parent, EventSink&);
std::unique_ptr<ControlView> make_multi_line_edit_view(Control&, QWidget* parent, EventSink&);
std::unique_ptr<ControlView> make_button_view(Control&, QWidget* parent, EventSink&);
std::unique_ptr<ControlView> make_toggle_view(Control&, QWidget* parent, EventSink&);
std::unique_ptr<ControlView> make_drop_down_list_view(Control&, QWidget* parent, EventSink&);
std::unique_ptr<ControlView> make_tree_view(Control&, QWidget* parent, EventSink&);

}  // namespace ui::qt
