#pragma once
// Chart of accounts: the accounts of a_kemu as a tree under five fixed classes, loaded level by
// level as items are expanded; an account is added under the selected item or deleted.
#include <string>

#include "pb/window.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/toggle.h"
#include "ui/tree_view.h"

namespace fund {

class w_kemu : public pb::Window {
 public:
  w_kemu() : pb::Window("w_kemu") {}

  void create() override;
  void open() override;
  void key(int key_code, int modifiers) override;

 private:
  void build_classes();
  void selection_changed();
  void add_clicked();
  void leave_add_mode();
  void save();
  void remove();
  bool item_has_children(const std::string& data);

  std::string ls_label, ls_data;  // label and code of the current item
  ui::TreeItem tv_item;           // the current item as it was when selected
  long findhandle = 0;            // handle of the current item

  ui::TreeView* tv_1 = nullptr;
  ui::MaskedEdit *em_1 = nullptr, *em_2 = nullptr, *em_3 = nullptr, *em_4 = nullptr;
  ui::CheckBox* cbx_1 = nullptr;
  ui::RadioButton *rb_1 = nullptr, *rb_2 = nullptr, *rb_3 = nullptr;
  ui::CommandButton *cb_add = nullptr, *cb_2 = nullptr, *cb_3 = nullptr, *cb_4 = nullptr;
};

}  // namespace fund
