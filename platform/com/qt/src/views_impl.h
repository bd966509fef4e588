#pragma once
// The views of the runtime's control kinds, one file per family.
#include <memory>

#include "com/forms/control.h"
#include "com/qt/views.h"

namespace com::qt {

using ViewPtr = std::unique_ptr<ui::qt::ControlView>;

ViewPtr make_text_box_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_label_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_frame_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_menu_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_placeholder_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_check_box_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_option_button_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_command_button_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_tab_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_grid_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_tree_view(Control&, QWidget* parent, ui::qt::EventSink&);
ViewPtr make_date_view(Control&, QWidget* parent, ui::qt::EventSink&);

// A system colour (0x800000nn) as the widget's background, where the renderer of the model
// leaves the style's default; other colours are left to it.
void show_system_back_colour(QWidget& widget, long colour);

}  // namespace com::qt
