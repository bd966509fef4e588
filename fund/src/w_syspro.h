#pragma once
// System parameters of one society: twelve settings rows of s_optdesk and three columns of its
// a_jbcs row.
#include <map>
#include <optional>
#include <string>

#include "pb/datawindow.h"
#include "pb/window.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/toggle.h"

namespace fund {

class w_syspro : public pb::Window {
 public:
  w_syspro() : pb::Window("w_syspro") {}

  void create() override;
  void open() override;

  // Copies the template region's settings rows to the signed-in region.
  void uf_sysinit();

 private:
  // False, with the failure shown, when a read failed.
  bool load_settings();
  void show_settings();
  // After a read of the opening: true when it failed, which is shown and turns saving off.
  bool load_failed();
  void save();

  // The current value of each key (the window's ls_<key> variables).
  std::map<std::string, std::string> ls_;
  std::optional<pb::DateTime> ldt_qsrq, ldt_zzrq;

  ui::CheckBox* cbx_1 = nullptr;
  ui::RadioButton* rb_21 = nullptr;
  ui::RadioButton* rb_22 = nullptr;
  ui::SingleLineEdit *sle_1 = nullptr, *sle_2 = nullptr, *sle_3 = nullptr, *sle_4 = nullptr;
  ui::MaskedEdit *em_1 = nullptr, *em_2 = nullptr;
  pb::DataWindow* dw_1 = nullptr;
  ui::CommandButton *cb_1 = nullptr, *cb_2 = nullptr;
};

}  // namespace fund
