#pragma once
// The suite's own small window: the account set, the session's user, language and sub-system
// (as a sign-in), and buttons that call the component's two methods as the suite does.
#include <QWidget>

#include "gui_module.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ledgerhost::gui {

class SuiteWindow : public QWidget {
 public:
  SuiteWindow(const GuiCalls& calls, QWidget* parent = nullptr);

  QComboBox* user() const { return user_; }
  QComboBox* language() const { return language_; }
  QComboBox* subsystem() const { return subsystem_; }
  QPushButton* system_setting() const { return system_setting_; }
  QPushButton* adjust_periods() const { return adjust_periods_; }
  // What the last call failed with; empty after a call that returned.
  QLabel* status() const { return status_; }

 private:
  void run(const std::string& method);
  GuiSession chosen() const;

  const GuiCalls& calls_;
  QComboBox* user_;
  QComboBox* language_;
  QComboBox* subsystem_;
  QPushButton* system_setting_;
  QPushButton* adjust_periods_;
  QLabel* status_;
};

}  // namespace ledgerhost::gui
