/*
 * Builds the account look-up dialog from t_Account, read in order of number, and returns the
 * number the user picks. Each account hangs under the account whose number is its own cut at the
 * last dot, or at top level when no such account exists. The selection starts on the first account
 * named in the remembered text, else on the first top-level account. OK and a double-click both go
 * through pick, which stores the current number and accepts.
 */
#include "account_pick.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "database.h"
#include "suite.h"
#include "ui/qt/pictures.h"

namespace ledgerhost::gui {
namespace {

// The number the account extends ("3141" for "3141.02"), "" for a top-level account.
std::string parent_number(const std::string& number) {
  // Cuts at the last dot, so "3141.02.01" gives "3141.02".
  std::size_t dot = number.rfind('.');
  return dot == std::string::npos ? std::string() : number.substr(0, dot);
}

}  // namespace

AccountPick::AccountPick(const std::string& remembered, QWidget* parent)
    : QDialog(parent), tree_(new QTreeWidget(this)) {
  setWindowTitle(QString::fromUtf8("会计科目"));
  tree_->setHeaderLabels({QString::fromUtf8("科目代码"), QString::fromUtf8("科目名称")});
  tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  // Rows come sorted by number, so "3141" is seen before "3141.01" and a parent is already in the
  // map when its child arrives.
  std::map<std::string, QTreeWidgetItem*> items;
  suite::Rows rows = suite::Suite::Get().db().Query(
      "SELECT FNumber, FName FROM t_Account ORDER BY FNumber", {}, "HXCGLView.GLView");
  for (const auto& row : rows.rows) {
    std::string number = row[0].ToString();
    auto parent_item = items.find(parent_number(number));
    auto* item = parent_item == items.end() ? new QTreeWidgetItem(tree_)
                                            : new QTreeWidgetItem(parent_item->second);
    item->setText(0, QString::fromStdString(number));
    item->setText(1, QString::fromStdString(row[1].IsNull() ? std::string() : row[1].ToString()));
    items[number] = item;
  }
  for (auto& [number, item] : items) {
    // Picture 1 for accounts that have under-accounts, picture 3 for the rest.
    item->setIcon(0, ui::qt::tree_picture(item->childCount() > 0 ? 1 : 3));
    item->setExpanded(true);
  }
  // The look-up's text may be a list; the first account of it is selected.
  std::string first = remembered.substr(0, remembered.find(','));
  if (auto it = items.find(first); it != items.end())
    tree_->setCurrentItem(it->second);
  else if (tree_->topLevelItemCount() > 0)
    tree_->setCurrentItem(tree_->topLevelItem(0));

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QString::fromUtf8("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QString::fromUtf8("取消"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { pick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this] { pick(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tree_);
  layout->addWidget(buttons);
  resize(360, 360);
}

void AccountPick::pick() {
  QTreeWidgetItem* item = tree_->currentItem();
  // With nothing selected, OK does nothing and the dialog stays open.
  if (!item) return;
  picked_ = item->text(0).toStdString();
  accept();
}

std::string pick_account(const std::string& remembered) {
  AccountPick dialog(remembered, QApplication::activeWindow());
  // Cancelling or closing the dialog gives an empty number.
  return dialog.exec() == QDialog::Accepted ? dialog.picked() : std::string();
}

}  // namespace ledgerhost::gui
