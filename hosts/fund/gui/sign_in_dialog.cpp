/*
 * Builds the sign-in form from the region table and the current globals. accept hands sign_in the
 * combo's item data, which holds the code alone rather than the shown "code name" text, along with
 * the two line edits. A refusal shows a message box and keeps the form open, so exec returns
 * Accepted only after the globals are filled.
 */
#include "sign_in_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "pb/runtime.h"
#include "sign_in.h"
#include "ui/message_box.h"

namespace fundhost::gui {

SignInDialog::SignInDialog(QWidget* parent)
    : QDialog(parent),
      region_(new QComboBox(this)),
      rights_(new QLineEdit(this)),
      operator_(new QLineEdit(this)) {
  setWindowTitle("登录");
  pb::Runtime& rt = pb::Runtime::instance();
  // The signed-in region, else the first village society: the level that keeps books.
  int chosen = -1, first_society = -1;
  for (const Region& r : regions()) {
    region_->addItem(QString::fromStdString(r.code + " " + r.name), QString::fromStdString(r.code));
    if (r.code == rt.global("gs_userqybm")) chosen = region_->count() - 1;
    // Only the first twelve-character code is kept, since first_society is set once.
    if (r.code.size() == 12 && first_society < 0) first_society = region_->count() - 1;
  }
  // std::max with 0 picks the first item when no code has twelve characters.
  region_->setCurrentIndex(chosen >= 0 ? chosen : std::max(first_society, 0));
  const std::string& rights = rt.global("gs_usergrant");
  const std::string& name = rt.global("gs_username");
  // Empty globals are replaced by the form's defaults.
  rights_->setText(QString::fromStdString(rights.empty() ? "1111111111" : rights));
  operator_->setText(QString::fromStdString(name.empty() ? "管理员" : name));

  auto* form = new QFormLayout(this);
  form->addRow("区域(&Q)：", region_);
  form->addRow("权限(&R)：", rights_);
  form->addRow("操作员(&O)：", operator_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton("登录", QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton("取消", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &SignInDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SignInDialog::reject);
  form->addRow(buttons);
}

void SignInDialog::accept() {
  Credentials c{region_->currentData().toString().toStdString(), rights_->text().toStdString(),
                operator_->text().toStdString()};
  if (auto refusal = sign_in(c)) {
    ui::message_box("登录", *refusal, ui::Icon::Stop);
    return;
  }
  // Reached only after sign_in has filled the globals, so the dialog closes as Accepted.
  QDialog::accept();
}

}  // namespace fundhost::gui
