#pragma once
// The suite's account look-up on screen: the chart of accounts as a tree (an account under the
// one whose number it extends), the remembered account selected; OK or a double-click picks.
#include <QDialog>
#include <string>

class QTreeWidget;

namespace ledgerhost::gui {

class AccountPick : public QDialog {
 public:
  AccountPick(const std::string& remembered, QWidget* parent = nullptr);
  // The number picked; "" until the user picks one.
  const std::string& picked() const { return picked_; }

 private:
  void pick();

  QTreeWidget* tree_;
  std::string picked_;
};

// Asks the person for an account; "" when he cancels.
std::string pick_account(const std::string& remembered);

}  // namespace ledgerhost::gui
