#pragma once
// The control centre on screen: whether System Settings are offered, the button that shows them,
// and the registry values the last run wrote.
#include <QWidget>

#include "gui_module.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace fingerhost::gui {

class ControlCentre : public QWidget {
 public:
  explicit ControlCentre(const GuiCalls& calls, QWidget* parent = nullptr);
  QPushButton* settings_button() const { return settings_; }

 private:
  void ShowSettings();

  const GuiCalls& calls_;
  QLabel* availability_;
  QPushButton* settings_;
  QLabel* status_;
  QPlainTextEdit* written_;
};

}  // namespace fingerhost::gui
