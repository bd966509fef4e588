#pragma once
// Views of the automation runtime's controls, one per control kind. A view shows every change of
// its control silently and turns what the user does into the control's *ByUser call, once.
#include <QWidget>
#include <memory>

#include "ui/qt/control_view.h"

namespace com {
class Control;
}

namespace com::qt {

// A control that holds others (a frame, a tab control) tells where they go.
class Holder {
 public:
  virtual ~Holder() = default;
  // The widget the controls of one tab (or of the frame, tab -1) are children of.
  virtual QWidget* content(int tab) = 0;
};

// A view for a form's control by its kind; a kind of the control model itself (or one nobody
// knows) goes to the model's own renderer.
std::unique_ptr<ui::qt::ControlView> make_form_control_view(com::Control& control, QWidget* parent,
                                                            ui::qt::EventSink& sink);

}  // namespace com::qt
