#include "w_xmlb.h"

#include "classes.h"
#include "code_tree.h"
#include "host_context.h"
#include "pb/strings.h"
#include "place.h"
#include "ui/static_text.h"
#include "unit_of_work.h"

namespace fund {
namespace {

const char kAdd[] = "新增下级";
const char kCancel[] = "取消";
// Data of the fixed root item and parent code of the top-level categories.
const char kRootCode[] = "0";

const CodeTable kCategoryTable = {
    "SELECT COUNT(*) FROM s_xmlb WHERE s_xmlb.fbm = ?",
    "SELECT s_xmlb.number, s_xmlb.name, (SELECT COUNT(*) FROM s_xmlb g WHERE g.fbm = "
    "s_xmlb.number) "
    "FROM s_xmlb WHERE s_xmlb.fbm = ? ORDER BY s_xmlb.number ASC",
    "SELECT MAX(CAST(number AS BIGINT)) + 1 FROM s_xmlb WHERE fbm = ?",
    "DELETE FROM s_xmlb WHERE number = ?",
};

}  // namespace

void w_xmlb::create() {
  set_title("项目编码");
  set_rect({0, 0, 2693, 1844});
  set_centered(true);
  set_icon("Window!");

  tv_1 = place(add<ui::TreeView>("tv_1"), "", {59, 72, 1440, 1620}, 10);
  tv_1->set_lines_at_root(true);
  tv_1->set_show_selection_always(true);
  place(add<ui::GroupBox>("gb_1"), "", {1595, 32, 1019, 764});
  place(add<ui::GroupBox>("gb_2"), "", {1595, 804, 1019, 424});
  place(add<ui::StaticText>("st_1"), "上级项目编码：", {1646, 132, 457, 72});
  sle_1 = place(add<ui::SingleLineEdit>("sle_1"), "", {2107, 112, 457, 108}, 20);
  place(add<ui::StaticText>("st_2"), "本级项目编码：", {1646, 312, 457, 72});
  sle_2 = place(add<ui::SingleLineEdit>("sle_2"), "", {2107, 288, 457, 108}, 30);
  place(add<ui::StaticText>("st_4"), "项目合成编码：", {1646, 492, 457, 72});
  sle_3 = place(add<ui::SingleLineEdit>("sle_3"), "", {2107, 464, 457, 108}, 40);
  place(add<ui::StaticText>("st_3"), "农户项目名称：", {1646, 672, 457, 72});
  sle_4 = place(add<ui::SingleLineEdit>("sle_4"), "", {2107, 640, 457, 108}, 50);
  cb_1 = place(add<ui::CommandButton>("cb_1"), kAdd, {1627, 880, 361, 120}, 60);
  cb_2 = place(add<ui::CommandButton>("cb_2"), "保存", {1637, 1068, 361, 120}, 70);
  cb_3 = place(add<ui::CommandButton>("cb_3"), "删除", {2126, 888, 361, 120}, 80);
  cb_4 = place(add<ui::CommandButton>("cb_4"), "退出", {2130, 1064, 361, 120}, 90);
  for (const auto& c : controls())
    if (c.get() != tv_1) c->set_font({"Tahoma", -9, false});
  for (ui::Control* c : std::initializer_list<ui::Control*>{sle_1, sle_2, sle_3, sle_4, cb_1, cb_2})
    c->set_enabled(false);

  tv_1->on_selection_changed = [this](long, long) { selection_changed(); };
  tv_1->on_item_populate = [this](long handle) {
    populate_code_item(*tv_1, handle, kCategoryTable, ItemLabel::CodeAndName);
  };
  cb_1->on_clicked = [this] { add_or_cancel(); };
  cb_2->on_clicked = [this] { save(); };
  cb_3->on_clicked = [this] { remove(); };
  cb_4->on_clicked = [this] { close(); };
}

void w_xmlb::open() {
  if (!check_right(*this, Right::Categories)) return;
  long root = tv_1->insert_item_last(0, code_item(kRootCode, "贫困社区项目编码", true));
  tv_1->select_item(root);
  tv_1->expand_item(root);
}

void w_xmlb::key(int, int) { pb::Runtime::instance().call("w_key"); }

void w_xmlb::selection_changed() {
  cb_1->set_enabled(true);
  findhandle = tv_1->find_item(ui::TreeRelation::Current, 0);
  if (findhandle == 0) return;
  const ui::TreeItem& item = tv_1->item(findhandle);
  const std::string code = item.data;
  std::string name;
  if (pb::len(code) == 1) {  // the root
    ls_sjbm = kRootCode;
    ls_bjbm.clear();
    ls_qybm.clear();
  } else {
    ls_qybm = code;
    ls_sjbm = pb::len(code) > 2 ? pb::left(code, pb::len(code) - 2) : std::string();
    ls_bjbm = pb::right(code, 2);
    name = label_name(item.label, code);
  }
  sle_1->set_text(ls_sjbm);
  sle_2->set_text(ls_bjbm);
  sle_3->set_text(ls_qybm);
  sle_4->set_text(name);
}

void w_xmlb::add_or_cancel() {
  if (cb_1->text() == kAdd) {
    tv_1->set_enabled(false);
    sle_4->set_enabled(true);
    cb_1->set_text(kCancel);
    propose_code();
    sle_4->set_text("");
    cb_2->set_enabled(true);
    // Deleting the category the new one goes under would leave the pending row without a parent.
    cb_3->set_enabled(false);
    return;
  }
  // Cancelling keeps the proposal on screen and 保存 enabled.
  cb_1->set_text(kAdd);
  sle_4->set_enabled(false);
  tv_1->set_enabled(true);
  cb_3->set_enabled(true);
}

void w_xmlb::propose_code() {
  if (ls_qybm.empty()) ls_qybm = kRootCode;
  sle_1->set_text(ls_qybm);
  // The first child of a top-level category (2 characters) is 01; the first category of the top
  // level and the first child of any deeper category is 10. Later ones follow the largest code.
  auto next = next_child_code(kCategoryTable, ls_qybm);
  if (!next)
    sle_2->set_text(pb::len(ls_qybm) == 2 ? "01" : "10");
  else
    sle_2->set_text(pb::right(*next, 2));
  sle_3->set_text(ls_qybm == kRootCode ? sle_2->text() : sle_1->text() + sle_2->text());
}

void w_xmlb::save() {
  UnitOfWork work;
  const std::string name = sle_4->text(), code = sle_3->text();
  if (pb::trim(name).empty()) {
    ui::message_box("提示", "请输入行政区域名称", ui::Icon::Information);
    return;
  }
  // Both checks decide whether the row may be written: a failed read stops the save.
  auto failed_read = [&work] { stop_box("提示", work.rollback()); };
  auto names = sqlca().select_into("SELECT COUNT(*) FROM s_xmlb WHERE name = ?", {name});
  if (sqlca().sqlcode == -1) return failed_read();
  if (names && names->integer(0) > 0) {
    stop_box("错误", "该项目名称已存在，请重新输入区域名称");
    return;
  }
  // The parent is read in the insert's own unit of work: the tree may still show a category that
  // another operator has deleted since, and a sub-category must not outlive its parent.
  const std::string parent = sle_1->text();
  if (parent != kRootCode) {
    auto parents = sqlca().select_into("SELECT COUNT(*) FROM s_xmlb WHERE number = ?", {parent});
    if (sqlca().sqlcode == -1) return failed_read();
    if (!parents || parents->integer(0) == 0) {
      // What the window reads next must be current.
      work.rollback();
      stop_box("错误", "上级项目已不存在");
      return;
    }
  }
  // Length and uniqueness of the code are the database's to refuse.
  sqlca().execute("INSERT INTO s_xmlb (number, name, fbm) VALUES (?, ?, ?)", {code, name, parent});
  if (!work.commit()) {
    stop_box("提示", work.rollback());
    return;
  }
  cb_2->set_enabled(false);
  cb_3->set_enabled(true);
  if (long parent = tv_1->find_item(ui::TreeRelation::Current, 0))
    add_saved_item(*tv_1, parent, kCategoryTable, ItemLabel::CodeAndName, code, name);
  tv_1->set_enabled(true);
  cb_1->set_text(kAdd);
}

void w_xmlb::remove() {
  if (findhandle == 0 || !tv_1->exists(findhandle)) return;
  if (delete_code_item(*tv_1, findhandle, kCategoryTable, ls_qybm)) selection_changed();
}

}  // namespace fund

FUND_WINDOW_CLASS(w_xmlb)
