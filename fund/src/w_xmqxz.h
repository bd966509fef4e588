#pragma once
// Region picker: a modal dialog over the regions below the current one; closes with the code of
// the region selected last.
#include <string>

#include "pb/window.h"
#include "ui/button.h"
#include "ui/tree_view.h"

namespace fund {

class w_xmqxz : public pb::Window {
 public:
  w_xmqxz() : pb::Window("w_xmqxz", pb::WindowType::Response) {}

  void create() override;
  void open() override;
  void key(int key_code, int modifiers) override;

 private:
  std::string ls_qybm;

  ui::TreeView* tv_1 = nullptr;
  ui::CommandButton* cb_1 = nullptr;
};

}  // namespace fund
