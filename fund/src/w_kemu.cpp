#include "w_kemu.h"

#include <vector>

#include "classes.h"
#include "code_tree.h"
#include "host_context.h"
#include "pb/strings.h"
#include "place.h"
#include "ui/static_text.h"
#include "unit_of_work.h"
#include "w_kemu_sql.h"

namespace fund {
namespace {

// The five account classes are fixed: class number (the item's data) and label.
const char* const kClasses[] = {"资产类", "负债类", "净资产", "收入类", "费用类"};

const char* const kAddCaption = "新增下级";
// Refusal of a sub-account whose parent account another operator has deleted meanwhile.
const char* const kParentGone = "上级科目已不存在";
const char* const kCancelCaption = "取消";

// Light green of the fields the window fills itself, as 0xBBGGRR.
constexpr long kFilledColor = 192 + (220 << 8) + (192 << 16);
constexpr long kTeal = 0 + (128 << 8) + (128 << 16);

// a_kemu: the accounts, parent in sjbm. The window saves and deletes with its own statements and
// messages, so only the tree's reads come from here.
const CodeTable kAccountTable = {kemu_sql::kHasChildren, kemu_sql::kChildrenWithCounts, nullptr,
                                 nullptr};

// A class item (its code read as a number between 1 and 5) is no row of the table.
bool is_class_code(const std::string& code) {
  auto number = pb::Decimal::parse(pb::trim(code));
  return number && *number >= pb::Decimal::from_int(1) && *number <= pb::Decimal::from_int(5);
}

}  // namespace

void w_kemu::create() {
  set_title("会计科目设置");
  set_rect({0, 0, 2619, 1864});
  set_centered(true);
  set_resizable(true);
  set_min_box(true);
  set_max_box(true);
  set_icon("AppIcon!");

  place(add<ui::StaticText>("st_7"), "ZWQ7项目区会计科目设置：", {37, 64, 850, 64})
      ->set_text_color(kTeal);
  place(add<ui::StaticText>("st_6"), "编码规则为：4-2-2-2", {1609, 64, 841, 96});
  tv_1 = place(add<ui::TreeView>("tv_1"), "", {37, 160, 1390, 1536}, 10);
  tv_1->set_lines_at_root(true);
  tv_1->set_full_row_select(true);
  tv_1->add_picture("Continue!");
  tv_1->add_picture("Custom039!");
  place(add<ui::GroupBox>("gb_2"), "", {1609, 128, 878, 1120});
  place(add<ui::GroupBox>("gb_1"), "", {1609, 1280, 878, 416});

  const struct {
    const char* label;
    const char* label_text;
    const char* field;
    int y;
  } fields[] = {{"st_1", "上级编码：", "em_1", 192},
                {"st_2", "科目编码：", "em_2", 344},
                {"st_3", "科目名称：", "em_3", 496},
                {"st_4", "科目类型：", "em_4", 648}};
  std::vector<ui::MaskedEdit*> edits;
  int tab = 20;
  for (const auto& f : fields) {
    place(add<ui::StaticText>(f.label), f.label_text, {1646, f.y + 32, 320, 64});
    edits.push_back(place(add<ui::MaskedEdit>(f.field), "", {1975, f.y, 439, 96}, tab));
    tab += 10;
  }
  em_1 = edits[0];
  em_2 = edits[1];
  em_3 = edits[2];
  em_4 = edits[3];
  em_1->set_read_only(true);
  em_1->set_back_color(kFilledColor);
  em_4->set_back_color(kFilledColor);

  cbx_1 = place(add<ui::CheckBox>("cbx_1"), "是否明细(末级)科目", {1646, 800, 695, 64}, 60);
  cbx_1->set_left_text(true);
  place(add<ui::StaticText>("st_5"), "余额方向：", {1646, 928, 320, 64});
  rb_1 = place(add<ui::RadioButton>("rb_1", "yefx"), "借方", {1975, 928, 439, 64}, 70);
  rb_2 = place(add<ui::RadioButton>("rb_2", "yefx"), "贷方", {1975, 1024, 439, 64}, 70);
  rb_3 = place(add<ui::RadioButton>("rb_3", "yefx"), "一般无余额", {1975, 1112, 439, 64}, 70);

  cb_add = place(add<ui::CommandButton>("cb_add"), kAddCaption, {1646, 1376, 347, 96}, 80);
  cb_add->set_default(true);
  cb_2 = place(add<ui::CommandButton>("cb_2"), "保存", {2085, 1376, 347, 96}, 90);
  cb_2->set_enabled(false);
  cb_3 = place(add<ui::CommandButton>("cb_3"), "删除", {1646, 1536, 347, 96}, 100);
  cb_4 = place(add<ui::CommandButton>("cb_4"), "退出", {2085, 1536, 347, 96}, 110);

  tv_1->on_selection_changed = [this](long, long) { selection_changed(); };
  tv_1->on_item_populate = [this](long handle) {
    populate_code_item(*tv_1, handle, kAccountTable, ItemLabel::CodeAndName);
  };
  cb_add->on_clicked = [this] { add_clicked(); };
  cb_2->on_clicked = [this] { save(); };
  cb_3->on_clicked = [this] { remove(); };
  cb_4->on_clicked = [this] { close(); };

  // The tree's constructor: the class level exists before the window opens.
  build_classes();
}

void w_kemu::open() {
  if (!check_right(*this, Right::Accounts)) return;
  // The tree is first in the tab order and takes the focus.
  tv_1->set_focus();
}

void w_kemu::key(int, int) { pb::Runtime::instance().call("w_key"); }

void w_kemu::build_classes() {
  for (int i = 1; i <= 5; ++i) {
    const std::string number = std::to_string(i);
    tv_1->insert_item_last(0, code_item(number, kClasses[i - 1], item_has_children(number)));
  }
}

// Whether the table holds accounts under a tree item: a class by its number, an account by its
// code.
bool w_kemu::item_has_children(const std::string& data) {
  if (data.size() == 1 && data[0] >= '1' && data[0] <= '5') {
    auto count = sqlca().select_into(kemu_sql::kClassCount, {std::int64_t{data[0] - '0'}});
    return count && count->integer(0) > 0;
  }
  return has_child_rows(kAccountTable, data);
}

void w_kemu::selection_changed() {
  findhandle = tv_1->find_item(ui::TreeRelation::Current, 0);
  if (findhandle == 0) return;
  tv_item = tv_1->item(findhandle);
  ls_label = tv_item.label;
  ls_data = tv_item.data;

  if (pb::len(ls_data) > 1) {
    em_2->set_text(ls_data);
    em_3->set_text(pb::mid(ls_label, pb::len(ls_data) + 2));
    auto row = sqlca().select_into(kemu_sql::kDetails, {ls_data});
    if (!row) return;  // an account no longer in the table leaves the fields as they were
    em_1->set_text(row->text(0));
    em_4->set_text(row->text(1));
    cbx_1->set_checked(row->integer(3) != 0);
    if (row->is_null(2)) return;
    switch (row->integer(2)) {
      case 1:
        rb_1->set_checked(true);
        break;
      case 2:
        rb_2->set_checked(true);
        break;
      case 0:
        rb_3->set_checked(true);
        break;
      default:
        break;  // an unknown direction leaves the buttons as they were
    }
  } else {
    for (ui::MaskedEdit* em : {em_1, em_2, em_3, em_4}) em->set_text("");
    for (ui::RadioButton* rb : {rb_1, rb_2, rb_3}) rb->set_checked(false);
  }
}

void w_kemu::add_clicked() {
  if (cb_add->text() != kAddCaption) {
    leave_add_mode();
    return;
  }
  tv_1->set_enabled(false);
  em_1->set_text(ls_data);
  em_2->set_text("");
  em_3->set_text("");
  if (is_class_code(ls_data)) {
    em_4->set_text(ls_label);
  } else if (auto row = sqlca().select_into(kemu_sql::kParentType, {ls_data})) {
    em_4->set_text(row->text(0));
  }
  // Direction and leaf flag stay as the selected account shows them: the new account inherits them.
  cb_add->set_text(kCancelCaption);
  cb_2->set_enabled(true);
}

void w_kemu::leave_add_mode() {
  tv_1->set_enabled(true);
  cb_add->set_text(kAddCaption);
  for (ui::MaskedEdit* em : {em_1, em_2, em_3, em_4}) em->set_text("");
  for (ui::RadioButton* rb : {rb_1, rb_2, rb_3}) rb->set_checked(false);
  cb_2->set_enabled(false);
}

void w_kemu::save() {
  UnitOfWork work;
  const std::string ls_number = em_2->text(), ls_type = em_4->text(), ls_name = em_3->text(),
                    ls_sjbm = em_1->text();
  std::int64_t li_yefx = rb_1->checked() ? 1 : rb_2->checked() ? 2 : 0;
  std::int64_t ld_mjkm = cbx_1->checked() ? 1 : 0;
  // The parent account is read in the insert's own unit of work: the tree may still show one that
  // another operator has deleted since, and a sub-account must not outlive its parent.
  if (!is_class_code(ls_sjbm) && !sqlca().select_into(kemu_sql::kParentType, {ls_sjbm})) {
    std::string error = sqlca().sqlcode == -1 ? sqlca().sqlerrtext : kParentGone;
    work.rollback();
    stop_box("", error);
    return;
  }
  sqlca().execute(kemu_sql::kInsert, {ls_number, ls_type, ls_name, ls_sjbm, li_yefx, ld_mjkm});
  if (!work.commit()) {
    stop_box("", work.rollback());
    return;
  }

  cb_2->set_enabled(false);
  cb_add->set_text(kAddCaption);
  tv_1->set_enabled(true);
  // A parent never expanded loads its other sub-accounts with the new one, as the region windows
  // do: marking it loaded over the new child alone would hide them until the window reopens.
  add_saved_item(*tv_1, findhandle, kAccountTable, ItemLabel::CodeAndName, ls_number, ls_name);
  tv_1->expand_item(findhandle);
}

void w_kemu::remove() {
  UnitOfWork work;
  // A class item is no row of the table, and an account with sub-accounts would leave them
  // without a parent: out of the tree but still in the books.
  if (pb::len(ls_data) <= 1 || has_child_rows(kAccountTable, ls_data)) {
    stop_box("错误", "不能删除该项目");
    return;
  }
  // An unread count is no proof that nothing hangs below.
  if (sqlca().sqlcode == -1) {
    note_box("提示", work.rollback());
    return;
  }
  if (!ask_box("提示", "请确认删除" + ls_label + "科目")) return;
  sqlca().execute(kemu_sql::kDelete, {ls_data});
  if (!work.commit()) {
    note_box("提示", work.rollback());
    return;
  }
  // A sub-account being added under the deleted account would have no parent.
  if (cb_add->text() != kAddCaption) leave_add_mode();
  long parent = tv_1->find_item(ui::TreeRelation::Parent, findhandle);
  tv_1->delete_item(findhandle);
  // The table decides, not the loaded children.
  if (parent != 0 && tv_1->children(parent).empty()) {
    ui::TreeItem item = tv_1->item(parent);
    item.children = item_has_children(item.data);
    tv_1->set_item(parent, item);
  }
  // The tree has moved the selection to the parent; the window takes it as its current item.
  selection_changed();
}

}  // namespace fund

FUND_WINDOW_CLASS(w_kemu)
