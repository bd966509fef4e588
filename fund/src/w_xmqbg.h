#pragma once
// Region change: a modal dialog over the regions below the sign-in region; 确定 makes the
// selected region the working one, with its name, period and voucher-numbering setting, and
// updates the main window or closes it when the period is not today's.
#include <string>

#include "pb/window.h"
#include "ui/button.h"
#include "ui/tree_view.h"

namespace fund {

class w_xmqbg : public pb::Window {
 public:
  w_xmqbg() : pb::Window("w_xmqbg", pb::WindowType::Response) {}

  void create() override;
  void open() override;
  void key(int key_code, int modifiers) override;

 private:
  void selection_changed();
  void switch_region();

  std::string ls_qybm;

  ui::TreeView* tv_1 = nullptr;
  ui::CommandButton* cb_1 = nullptr;
};

}  // namespace fund
