#pragma once
// Packs an SQL script into a database upgrade file (.tag) with the host's compfile.
#include "pb/window.h"
#include "ui/button.h"
#include "ui/edit.h"

namespace fund {

class w_datafile : public pb::Window {
 public:
  w_datafile() : pb::Window("w_datafile") {}

  void create() override;

 private:
  void generate();

  ui::SingleLineEdit *src_file = nullptr, *tag_file = nullptr;
  ui::PictureButton *pb_1 = nullptr, *pb_2 = nullptr;
  ui::CommandButton *cb_3 = nullptr, *cb_4 = nullptr;
};

}  // namespace fund
