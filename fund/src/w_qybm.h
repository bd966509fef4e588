#pragma once
// Administrative regions (s_qybm) under the signed-in region: browse the tree, add a sub-region
// with a proposed code, delete a region without sub-regions.
#include <string>

#include "pb/window.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/tree_view.h"

namespace fund {

class w_qybm : public pb::Window {
 public:
  w_qybm() : pb::Window("w_qybm") {}

  void create() override;
  void open() override;
  void key(int key_code, int modifiers) override;

 private:
  void selection_changed();
  void item_populate(long handle);
  void add_or_cancel();
  void propose_code();
  void save();
  void remove();

  std::string ls_qybm, ls_sjbm, ls_bjbm;
  int ls_qyjb = 0;
  long findhandle = 0;

  ui::TreeView* tv_1 = nullptr;
  ui::SingleLineEdit *sle_1 = nullptr, *sle_2 = nullptr, *sle_3 = nullptr, *sle_4 = nullptr,
                     *sle_5 = nullptr;
  ui::CommandButton *cb_1 = nullptr, *cb_2 = nullptr, *cb_3 = nullptr, *cb_4 = nullptr;
};

}  // namespace fund
