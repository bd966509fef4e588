#pragma once
// Loan products of one village society: rows of s_jkcp, seven choices packed into pcode, and
// exactly one default product whenever the society has any.
#include <string>

#include "pb/window.h"
#include "ui/button.h"
#include "ui/drop_down_list.h"
#include "ui/edit.h"
#include "ui/static_text.h"
#include "ui/toggle.h"

namespace fund {

class w_jkcpset : public pb::Window {
 public:
  w_jkcpset() : pb::Window("w_jkcpset") {}

  void create() override;
  void open() override;
  void key(int key_code, int modifiers) override;

  // Fills p_name with the society's product names.
  void sel_pname();
  // Empties the fields; the lists keep their selection.
  void reset_all();
  // The default term from grace period, instalments and cycle length.
  void uf_jszq();

 private:
  void create_controls();
  void load_product();
  void toggle_adding();
  void save();
  void delete_product();
  // Makes the society's first product the default when none is; leaves sqlca's status of the
  // last statement.
  void repair_default(const std::string& up_time);
  bool adding() const;

  ui::DropDownList *p_name = nullptr, *p_hkfs = nullptr, *p_hkzq = nullptr, *p_jxfs = nullptr,
                   *tsjx = nullptr, *ddlb_1 = nullptr, *p_xsw = nullptr;
  ui::MaskedEdit *p_jklv = nullptr, *p_jkfxlv = nullptr, *p_hkzqsl = nullptr, *p_kxq = nullptr,
                 *p_qs = nullptr, *p_qx = nullptr;
  ui::MultiLineEdit* p_des = nullptr;
  ui::StaticText *st_9 = nullptr, *st_15 = nullptr, *st_16 = nullptr;
  ui::CheckBox* p_mrcp = nullptr;
  ui::CommandButton *cb_1 = nullptr, *cb_2 = nullptr, *cb_3 = nullptr, *cb_4 = nullptr;
};

}  // namespace fund
