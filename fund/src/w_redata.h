#pragma once
// Applies a database upgrade file: expands its script with the host's decompfile, copies the data
// files that travel with it to drive C and runs the script with the database's query tool.
#include <string>
#include <vector>

#include "pb/window.h"
#include "ui/button.h"
#include "ui/edit.h"

namespace fund {

class w_redata : public pb::Window {
 public:
  w_redata() : pb::Window("w_redata") {}

  void create() override;

 private:
  void repair();
  // The companion data files that could not be copied.
  std::vector<std::string> copy_data_files(const std::string& upgrade_file);

  ui::SingleLineEdit* src_file = nullptr;
  ui::PictureButton* pb_1 = nullptr;
  ui::CommandButton *cb_3 = nullptr, *cb_4 = nullptr;
};

}  // namespace fund
