#pragma once
// The sign-in form: region, rights string and operator name, prefilled from the current globals.
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace fundhost::gui {

class SignInDialog : public QDialog {
 public:
  explicit SignInDialog(QWidget* parent = nullptr);

  // Signs in when the form is acceptable; otherwise says why and keeps the form open.
  void accept() override;

 private:
  QComboBox* region_;
  QLineEdit* rights_;
  QLineEdit* operator_;
};

}  // namespace fundhost::gui
