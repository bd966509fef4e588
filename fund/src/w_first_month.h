#pragma once
// Accounting initialisation of one village society: opening prepares the basic-parameters row and a
// zero balance row per account; the operator types the opening balances and enables the books,
// which rolls the leaf balances up the chart of accounts and fixes the periods.
#include <string>

#include "pb/datawindow.h"
#include "pb/window.h"
#include "ui/button.h"
#include "ui/drop_down_list.h"
#include "ui/static_text.h"

namespace fund {

class UnitOfWork;

class w_first_month : public pb::Window {
 public:
  w_first_month() : pb::Window("w_first_month") {}

  void create() override;
  void open() override;
  void key(int key_code, int modifiers) override;

 private:
  // Empties the business data when the society is enabled but never closed, after two questions,
  // in `work`, which prepare commits; false when the window must close. `emptied` turns false when
  // emptying failed (shown, rolled back) or the periods could not be read (shown).
  bool confirm_reinitialise(UnitOfWork& work, bool& emptied);
  // Drops and re-creates the society's basic row and zero balances for period P; false on failure.
  bool prepare(UnitOfWork& work, const std::string& period);
  void enable();
  // The steps of enabling for the year and month chosen, without committing; false at the first
  // failing statement.
  bool enable_steps(const std::string& year, const std::string& month);
  bool roll_up();

  ui::StaticText* nian = nullptr;
  ui::DropDownList* yue = nullptr;
  pb::DataWindow* dw_1 = nullptr;
  ui::CommandButton *cb_1 = nullptr, *cb_2 = nullptr;
};

}  // namespace fund
