#include "w_qybm.h"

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
// Regions of the top level hang under this parent code.
const char kTopParent[] = "8";

// Level of a new region from the length of its code; longer codes than a village's keep the
// level of the previous save.
int level_of(size_t length, int previous) {
  if (length == 12) return 6;
  if (length == 1) return 1;
  if (length >= 2 && length <= 11) return static_cast<int>((length - 1) / 2);
  return previous;
}

}  // namespace

void w_qybm::create() {
  set_title("区域编码");
  set_rect({0, 0, 2693, 1844});
  set_centered(true);
  set_icon("Window!");

  tv_1 = place(add<ui::TreeView>("tv_1"), "", {59, 72, 1440, 1620}, 10);
  tv_1->set_lines_at_root(true);
  tv_1->set_show_selection_always(true);
  place(add<ui::GroupBox>("gb_1"), "", {1595, 32, 1019, 940});
  place(add<ui::GroupBox>("gb_2"), "", {1595, 964, 1019, 424});
  place(add<ui::StaticText>("st_1"), "上级区域编码：", {1646, 132, 457, 72});
  sle_1 = place(add<ui::SingleLineEdit>("sle_1"), "", {2107, 112, 457, 108}, 20);
  place(add<ui::StaticText>("st_2"), "本级区域编码：", {1646, 312, 457, 72});
  sle_2 = place(add<ui::SingleLineEdit>("sle_2"), "", {2107, 288, 457, 108}, 30);
  place(add<ui::StaticText>("st_4"), "行政区域编码：", {1646, 492, 457, 72});
  sle_3 = place(add<ui::SingleLineEdit>("sle_3"), "", {2107, 464, 457, 108}, 40);
  place(add<ui::StaticText>("st_3"), "行政区域名称：", {1646, 672, 457, 72});
  sle_4 = place(add<ui::SingleLineEdit>("sle_4"), "", {2107, 640, 457, 108}, 50);
  place(add<ui::StaticText>("st_5"), "单位名称：", {1655, 796, 457, 72});
  sle_5 = place(add<ui::SingleLineEdit>("sle_5"), "", {1659, 852, 905, 92}, 60);
  cb_1 = place(add<ui::CommandButton>("cb_1"), kAdd, {1632, 1040, 361, 120}, 70);
  cb_2 = place(add<ui::CommandButton>("cb_2"), "保存", {1637, 1228, 361, 120}, 80);
  cb_3 = place(add<ui::CommandButton>("cb_3"), "删除", {2126, 1048, 361, 120}, 90);
  cb_4 = place(add<ui::CommandButton>("cb_4"), "退出", {2130, 1220, 361, 120}, 100);
  for (ui::Control* c :
       std::initializer_list<ui::Control*>{sle_1, sle_2, sle_3, sle_4, sle_5, cb_1, cb_2})
    c->set_enabled(false);

  tv_1->on_selection_changed = [this](long, long) { selection_changed(); };
  tv_1->on_item_populate = [this](long handle) { item_populate(handle); };
  cb_1->on_clicked = [this] { add_or_cancel(); };
  sle_3->on_modified = [this] {
    long own =
        static_cast<long>(pb::len(sle_3->text())) - static_cast<long>(pb::len(sle_1->text()));
    sle_2->set_text(own > 0 ? pb::right(sle_3->text(), static_cast<size_t>(own)) : std::string());
  };
  sle_2->on_modified = [this] { sle_3->set_text(sle_1->text() + sle_2->text()); };
  cb_2->on_clicked = [this] { save(); };
  cb_3->on_clicked = [this] { remove(); };
  cb_4->on_clicked = [this] { close(); };
}

void w_qybm::open() {
  if (!check_right(*this, Right::Regions)) return;
  long root =
      tv_1->insert_item_last(0, code_item(global("gs_userqybm"), global("gs_userqymc"), true));
  tv_1->select_item(root);
  tv_1->expand_item(root);
}

void w_qybm::key(int, int) { pb::Runtime::instance().call("w_key"); }

void w_qybm::selection_changed() {
  cb_1->set_enabled(true);
  findhandle = tv_1->find_item(ui::TreeRelation::Current, 0);
  if (findhandle == 0) return;
  const ui::TreeItem& item = tv_1->item(findhandle);
  ls_qybm = item.data;
  size_t length = pb::len(ls_qybm);
  // A village (12 characters) ends the hierarchy: its own segment has 3 digits and nothing goes
  // below it.
  size_t own = length == 12 ? 3 : 2;
  ls_sjbm = length > own ? pb::left(ls_qybm, length - own) : std::string();
  ls_bjbm = pb::right(ls_qybm, own);
  if (length == 12) cb_1->set_enabled(false);
  sle_1->set_text(ls_sjbm);
  sle_2->set_text(ls_bjbm);
  sle_3->set_text(ls_qybm);
  sle_4->set_text(label_name(item.label, ls_qybm));
  auto unit = sqlca().select_into("SELECT s_qybm.dwmc FROM s_qybm WHERE qybm = ?", {ls_qybm});
  if (unit) sle_5->set_text(unit->text(0));
  if (sqlca().sqlcode == -1) {
    // The previous item's unit must not pass for this one's.
    sle_5->set_text("");
    stop_box("提示", sqlca().sqlerrtext);
  }
  sle_5->set_enabled(false);
}

void w_qybm::item_populate(long handle) {
  populate_code_item(*tv_1, handle, kRegionTable, ItemLabel::CodeAndName);
  // The expansion may have moved the selection; describe the selected item again once it is done.
  post([this] { selection_changed(); });
}

void w_qybm::add_or_cancel() {
  if (cb_1->text() == kAdd) {
    tv_1->set_enabled(false);
    for (ui::Control* c : std::initializer_list<ui::Control*>{sle_5, sle_4, sle_2, sle_3})
      c->set_enabled(true);
    cb_1->set_text(kCancel);
    propose_code();
    sle_4->set_text("");
    cb_2->set_enabled(true);
    cb_3->set_enabled(false);
    return;
  }
  cb_1->set_text(kAdd);
  sle_4->set_enabled(false);
  for (ui::SingleLineEdit* e : {sle_1, sle_2, sle_3, sle_4, sle_5}) e->set_text("");
  tv_1->set_enabled(true);
  sle_2->set_enabled(false);
  sle_3->set_enabled(false);
  cb_3->set_enabled(true);
  cb_2->set_enabled(false);
}

void w_qybm::propose_code() {
  if (ls_qybm.empty()) {
    sle_1->set_text(kTopParent);
    auto count = sqlca().select_into("SELECT COUNT(qybm) FROM s_qybm WHERE qyfbm = '8'");
    if (count && count->integer(0) > 0) {
      // A failing read leaves the field as it was.
      if (auto next = next_child_code(kRegionTable, kTopParent)) sle_2->set_text(*next);
      sle_2->set_text(pb::right(sle_2->text(), 2));
    } else {
      sle_2->set_text("01");
    }
    sle_3->set_text(kTopParent + sle_2->text());
    return;
  }
  sle_1->set_text(ls_qybm);
  // The segment under a 9-character parent (a township) has 3 digits, every other one 2; the
  // proposal wraps within the segment and never reuses a gap.
  size_t width = pb::len(ls_qybm) == 9 ? 3 : 2;
  auto next = next_child_code(kRegionTable, ls_qybm);
  if (!next)
    sle_2->set_text(width == 3 ? "001" : "01");
  else
    sle_2->set_text(pb::right(*next, width));
  sle_3->set_text(sle_1->text() + sle_2->text());
}

void w_qybm::save() {
  UnitOfWork work;
  const std::string name = sle_4->text(), code = sle_3->text(), segment = sle_2->text();
  if (pb::trim(name).empty()) {
    ui::message_box("提示", "请输入行政区域名称", ui::Icon::Information);
    return;
  }
  size_t code_length = pb::len(code), segment_length = pb::len(segment);
  if ((code_length == 12 && segment_length != 3) || (code_length != 12 && segment_length != 2)) {
    stop_box("提示信息", "编码长度不符合编码规则");
    return;
  }
  // Both checks decide whether the row may be written: a failed read stops the save.
  auto failed_read = [&work] { stop_box("提示", work.rollback()); };
  auto names = sqlca().select_into("SELECT COUNT(qymc) FROM s_qybm WHERE qymc = ?", {name});
  if (sqlca().sqlcode == -1) return failed_read();
  if (names && names->integer(0) > 0) {
    stop_box("错误", "该区域名称已存在，请重新输入区域名称");
    return;
  }
  auto codes = sqlca().select_into("SELECT COUNT(qymc) FROM s_qybm WHERE qybm = ?", {code});
  if (sqlca().sqlcode == -1) return failed_read();
  if (codes && codes->integer(0) > 0) {
    stop_box("错误", "该区域编码已存在，请重新输入区域编码");
    return;
  }
  // The parent is read in the insert's own unit of work: the tree may still show a region that
  // another operator has deleted since, and a sub-region must not outlive its parent.
  const std::string parent = sle_1->text();
  if (parent != kTopParent) {
    auto parents = sqlca().select_into("SELECT COUNT(qymc) FROM s_qybm WHERE qybm = ?", {parent});
    if (sqlca().sqlcode == -1) return failed_read();
    if (!parents || parents->integer(0) == 0) {
      // What the window reads next must be current.
      work.rollback();
      stop_box("错误", "上级区域已不存在");
      return;
    }
  }
  ls_qyjb = level_of(code_length, ls_qyjb);

  sqlca().execute("INSERT INTO s_qybm (qybm, qymc, qyfbm, qyjb, dwmc) VALUES (?, ?, ?, ?, ?)",
                  {code, name, parent, std::int64_t{ls_qyjb}, sle_5->text()});
  if (work.commit()) {
    cb_2->set_enabled(false);
    cb_3->set_enabled(true);
    if (long parent = tv_1->find_item(ui::TreeRelation::Current, 0))
      add_saved_item(*tv_1, parent, kRegionTable, ItemLabel::CodeAndName, code, name);
    tv_1->set_enabled(true);
    cb_1->set_text(kAdd);
  } else {
    stop_box("提示", work.rollback());
  }
  sle_2->set_enabled(false);
  sle_3->set_enabled(false);
  sle_4->set_enabled(false);
}

void w_qybm::remove() {
  if (findhandle == 0 || !tv_1->exists(findhandle)) return;
  // The selection moves to the parent; the fields and the state follow it.
  if (delete_code_item(*tv_1, findhandle, kRegionTable, ls_qybm)) selection_changed();
}

}  // namespace fund

FUND_WINDOW_CLASS(w_qybm)
