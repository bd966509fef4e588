/*
 * Builds the region-change dialog: a tree rooted at the sign-in region whose child items are
 * filled from kRegionTable as they expand, with each selection stored as a code in ls_qybm. 确定
 * runs switch_region, which first reads the region's name and, for a society, its period and
 * voucher-numbering setting, and only then writes the globals. Depending on that period, it either
 * updates the main window's labels or closes the main window too.
 */
#include "w_xmqbg.h"

#include <cstdio>
#include <optional>

#include "classes.h"
#include "code_tree.h"
#include "host_context.h"
#include "pb/clock.h"
#include "pb/strings.h"
#include "place.h"
#include "ui/static_text.h"

namespace fund {
namespace {

// Today's accounting period: the year and the month in two digits.
std::string todays_period() {
  pb::DateTime today = pb::now();
  char period[16];
  // Four-digit year followed by the month padded to two digits, so month 3 gives "03"; this is the
  // text switch_region compares with the region's kjqj.
  std::snprintf(period, sizeof period, "%04d%02d", today.year, today.month);
  return period;
}

// Does nothing when no w_main is open or it has no control of that name.
void set_main_label(const char* name, const std::string& text) {
  if (pb::Window* main = pb::Runtime::instance().find_open("w_main"))
    if (ui::Control* label = main->find(name)) label->set_text(text);
}

}  // namespace

void w_xmqbg::create() {
  set_title("区域变更");
  set_rect({0, 0, 1605, 1468});
  set_centered(true);
  set_icon("AppIcon!");

  auto* st_1 = place(add<ui::StaticText>("st_1"), "变更项目区", {37, 32, 1100, 64});
  st_1->set_text_color(kBlue);
  st_1->set_font({"宋体", -11, false});
  tv_1 = place(add<ui::TreeView>("tv_1"), "", {37, 96, 1499, 1136}, 10);
  tv_1->set_single_expand(true);
  cb_1 = place(add<ui::CommandButton>("cb_1"), "确定", {626, 1260, 366, 96}, 20);
  cb_1->set_default(true);

  tv_1->on_item_populate = [this](long handle) {
    populate_code_item(*tv_1, handle, kRegionTable, ItemLabel::CodeAndName);
    // Posted so the current item is re-read only after the populate handler has returned.
    post([this] { selection_changed(); });
  };
  tv_1->on_selection_changed = [this](long, long) { selection_changed(); };
  tv_1->on_double_clicked = [this](long) { post([this] { selection_changed(); }); };
  cb_1->on_clicked = [this] { switch_region(); };
}

void w_xmqbg::open() {
  // The root comes from the _old globals, not gs_userqybm, which switch_region overwrites; later
  // switches therefore still see the whole tree under the sign-in region.
  long root = tv_1->insert_item_last(
      0, code_item(global("gs_userqybm_old"), global("gs_userqymc_old"), true));
  tv_1->select_item(root);
  tv_1->expand_item(root);
}

void w_xmqbg::key(int, int) { pb::Runtime::instance().call("w_key"); }

void w_xmqbg::selection_changed() {
  // When no item is current, find_item gives 0 and ls_qybm keeps its previous code.
  if (long current = tv_1->find_item(ui::TreeRelation::Current, 0))
    ls_qybm = tv_1->item(current).data;
}

void w_xmqbg::switch_region() {
  // Everything is read before any global changes: a failed read leaves the working region as it
  // was.
  const std::string region = ls_qybm;
  auto failed = [] {
    // Only sqlcode -1 counts as failure; a read that finds no row goes on, and its absent result
    // leaves that global unchanged.
    if (sqlca().sqlcode != -1) return false;
    stop_box("提示", sqlca().sqlerrtext);
    return true;
  };
  auto name_row =
      sqlca().select_into("SELECT s_qybm.qymc FROM s_qybm WHERE s_qybm.qybm = ?", {region});
  if (failed()) return;
  // Only a village keeps books: for any other region the period and the setting stay as they were.
  std::optional<std::string> new_period, setting;
  if (is_society(region)) {
    auto row =
        sqlca().select_into("SELECT a_jbcs.kjqj FROM a_jbcs WHERE a_jbcs.qybm = ?", {region});
    if (failed()) return;
    // A society without an a_jbcs row gets an empty period, which takes the first branch below.
    new_period = row ? pb::trim(row->text(0)) : std::string();
    auto setting_row = sqlca().select_into(
        "SELECT s_optdesk.csvalue FROM s_optdesk WHERE qybm = ? AND csname = 'pzxhbmgz'", {region});
    if (failed()) return;
    if (setting_row) setting = setting_row->text(0);
  }

  global("gs_userqybm") = region;
  // References, so the branches below read the value just written or, when nothing was read, the
  // one kept from before.
  std::string& name = global("gs_userqymc");
  std::string& period = global("gs_kjqj");
  if (name_row) name = name_row->text(0);
  if (new_period) period = *new_period;
  if (setting) global("gs_pzxhbmgz") = *setting;

  if (period.empty()) {
    set_main_label("kjqj", "期间：");
    set_main_label("dqqy", "区域：" + name);
    note_box("提示信息", "项目区域已变更为  " + name);
    close();
  } else if (period != todays_period()) {
    note_box("当前会计期间为：" + period,
             "系统日期不属于该区域的当前会计期间，请选择正确的日期重新登陆");
    close();
    if (pb::Window* main = pb::Runtime::instance().find_open("w_main")) main->close();
  } else {
    // Splits the six-character period into its four-digit year and two-digit month.
    set_main_label("kjqj",
                   "期间：" + pb::left(period, 4) + "年" + pb::left(pb::mid(period, 5), 2) + "月");
    set_main_label("dqqy", "区域：" + name);
    note_box("提示信息", "项目区域已变更为  " + name);
    close();
  }
}

}  // namespace fund

FUND_WINDOW_CLASS(w_xmqbg)
