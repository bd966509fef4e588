#pragma once
// The host's main window: the working period and region in two status texts along its bottom. Its
// body above them is taller than the tallest window it opens (w_first_month, 562 pixels and a
// frame), so a window over it never hides them.
#include "pb/window.h"
#include "ui/static_text.h"

namespace fundhost {

class w_main : public pb::Window {
 public:
  w_main() : pb::Window("w_main") {}
  void create() override {
    set_title("扶贫互助资金管理系统");
    set_rect({0, 0, 3600, 2720});
    add<ui::StaticText>("kjqj")->set_rect({40, 2640, 800, 64});
    add<ui::StaticText>("dqqy")->set_rect({900, 2640, 1600, 64});
  }
};

}  // namespace fundhost
