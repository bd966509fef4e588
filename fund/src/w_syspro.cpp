/*
 * Edits one region's system parameters: the option rows of s_optdesk, the household-type data
 * window, and the settlement dates and address prefix in a_jbcs. create() builds the radio groups
 * from the choice table and wires every control to write its value into ls_, keyed by parameter
 * name. open() loads ls_, first copying a template region's rows when the signed-in region has
 * none, and show_settings() sets the controls from it. save() writes ls_ back, then the data
 * window and the a_jbcs row, in one unit of work, and commits only when every step left sqlcode at
 * zero. A read that load_failed() sees fail disables the save button.
 */
#include "w_syspro.h"

#include "classes.h"
#include "host_context.h"
#include "pb/strings.h"
#include "place.h"
#include "ui/static_text.h"
#include "unit_of_work.h"

namespace fund {
namespace {

// One radio button: its control name, its caption and the value stored in s_optdesk while it is
// checked.
struct Choice {
  const char* control;
  const char* caption;
  const char* value;
};

// The radio-button settings: key, its group box and the buttons with their stored values.
struct ChoiceSetting {
  const char* key;
  const char* group;
  const char* group_caption;
  ui::Rect group_rect;
  std::vector<Choice> choices;
};

// Built once on first use. create() and show_settings() both walk it, so a button added here is
// created, wired and shown; its key must still be in both key lists to be read and saved.
const std::vector<ChoiceSetting>& choice_settings() {
  static const std::vector<ChoiceSetting> settings = {
      {"hzjgl",
       "gb_1",
       "互助金管理",
       {37, 32, 750, 400},
       {{"rb_1", "会费管理", "1"}, {"rb_2", "入股分红", "2"}, {"rb_3", "配股赠股", "3"}}},
      {"hzjjnjsfs",
       "gb_2",
       "互助金交纳方式",
       {37, 460, 750, 400},
       {{"rb_4", "全部现收", "21"}, {"rb_5", "全部银收", "23"}, {"rb_6", "现收(或银收)", "2123"}}},
      {"hzjzqjsfs",
       "gb_3",
       "互助金支取方式",
       {37, 888, 750, 400},
       {{"rb_7", "全部现付", "22"}, {"rb_8", "全部银付", "24"}, {"rb_9", "现付(或银付)", "2224"}}},
      {"zjzh",
       "gb_4",
       "借款管理",
       {823, 32, 750, 400},
       {{"rb_10", "农户借款", "0"},
        {"rb_11", "全部组借组还", "1"},
        {"rb_12", "组借或农户借款", "2"}}},
      {"jkffjsfs",
       "gb_5",
       "借款发放方式",
       {823, 460, 750, 400},
       {{"rb_13", "全部现付", "11"},
        {"rb_14", "全部银付", "12"},
        {"rb_15", "现付(或银付)", "1112"}}},
      {"jkhsjsfs",
       "gb_6",
       "借款回收方式",
       {823, 888, 750, 400},
       {{"rb_16", "全部现收", "13"},
        {"rb_17", "全部银收", "14"},
        {"rb_18", "现收(或银收)", "1314"}}},
      {"pzxhbmgz",
       "gb_7",
       "账务管理",
       {1646, 32, 780, 400},
       {{"rb_19", "按年生成凭证序号", "0"}, {"rb_20", "按月生成凭证序号", "1"}}},
      {"nhlxqdfs",
       "gb_8",
       "农户管理",
       {2459, 32, 780, 400},
       {{"rb_21", "由人均收入确定农户类型   ", "1"}, {"rb_22", "由操作员确定农户类型   ", "0"}}},
  };
  return settings;
}

// The keys in the order the window reads them, and in the order it saves them.
const char* const kReadOrder[] = {"hzjgl",    "hzjjnjsfs", "hzjzqjsfs", "zjzh",
                                  "jkffjsfs", "jkhsjsfs",  "pzshzd",    "pzxhbmgz",
                                  "nhlxqdfs", "xjyejb",    "jkxe",      "jkxebs"};
// Holds the same twelve keys as kReadOrder, with jkhsjsfs ahead of jkffjsfs. pzshzd, xjyejb, jkxe
// and jkxebs come from the check box and the three edits, not from the choice table.
const char* const kSaveOrder[] = {"hzjgl",    "hzjjnjsfs", "hzjzqjsfs", "zjzh",
                                  "jkhsjsfs", "jkffjsfs",  "pzshzd",    "pzxhbmgz",
                                  "nhlxqdfs", "xjyejb",    "jkxe",      "jkxebs"};

}  // namespace

void w_syspro::create() {
  set_title("系统参数设置");
  set_rect({0, 0, 3278, 1816});
  set_centered(true);
  set_icon("AppIcon!");

  int tab = 10;
  for (const ChoiceSetting& s : choice_settings()) {
    place(add<ui::GroupBox>(s.group), s.group_caption, s.group_rect, 0);
    // Controls stack 100 apart, starting 80 below the box's top. gb_1 at y 32 puts rb_1 at 112,
    // rb_2 at 212 and rb_3 at 312; in gb_7 the check box takes 112 and rb_19 and rb_20 move down
    // one step.
    int y = s.group_rect.y + 80;
    if (std::string(s.key) == "pzxhbmgz") {
      cbx_1 = place(add<ui::CheckBox>("cbx_1"), "制单和审核允许同一个人",
                    {s.group_rect.x + 60, y, s.group_rect.width - 80, 72}, tab);
      tab += 10;
      y += 100;
    }
    for (const Choice& c : s.choices) {
      auto* rb = place(add<ui::RadioButton>(c.control, s.group), c.caption,
                       {s.group_rect.x + 60, y, s.group_rect.width - 80, 72}, tab);
      tab += 10;
      y += 100;
      std::string key = s.key, value = c.value;
      // A click that leaves the button unchecked stores nothing, so ls_ holds only the checked
      // button's value. The nhlxqdfs value 0 disables the household-type data window.
      rb->on_clicked = [this, rb, key, value] {
        if (!rb->checked()) return;
        ls_[key] = value;
        if (key == "nhlxqdfs") dw_1->set_enabled(value == "1");
      };
    }
  }
  // The loop creates buttons only by name, so the two household-type buttons are looked up
  // afterwards.
  rb_21 = static_cast<ui::RadioButton*>(find("rb_21"));
  rb_22 = static_cast<ui::RadioButton*>(find("rb_22"));
  // pzshzd has no entry in the choice table; this check box is its only source.
  cbx_1->on_clicked = [this] { ls_["pzshzd"] = cbx_1->checked() ? "1" : "0"; };

  place(add<ui::StaticText>("st_1"), "互助社允许库存现金额度(元)：", {1646, 460, 900, 72}, 0);
  // After the 23 controls of the groups, tab stands at 240. The pre-increment gives sle_2 the
  // value 250, and each later control gets 10 more.
  sle_2 = place(add<ui::SingleLineEdit>("sle_2"), "", {2560, 452, 660, 84}, tab += 10);
  place(add<ui::StaticText>("st_2"), "家庭地址前缀:", {1646, 564, 900, 72}, 0);
  sle_1 = place(add<ui::SingleLineEdit>("sle_1"), "", {2560, 556, 660, 84}, tab += 10);
  dw_1 = place(add<pb::DataWindow>("dw_1"), "", {1646, 668, 1593, 640}, tab += 10);
  place(add<ui::GroupBox>("gb_9"), "收益结算起止日期", {1646, 1328, 1593, 200}, 0);
  place(add<ui::StaticText>("st_3"), "起始日期：", {1700, 1416, 300, 72}, 0);
  em_1 = place(add<ui::MaskedEdit>("em_1"), "", {2000, 1408, 480, 84}, tab += 10);
  place(add<ui::StaticText>("st_4"), "终止日期：", {2510, 1416, 280, 72}, 0);
  em_2 = place(add<ui::MaskedEdit>("em_2"), "", {2790, 1408, 440, 84}, tab += 10);
  for (ui::MaskedEdit* em : {em_1, em_2}) {
    em->set_mask("yyyy-mm-dd");
    em->set_drop_down_calendar(true);
  }
  place(add<ui::StaticText>("st_5"), "互助社单笔借款最高限额(元)：", {37, 1340, 1100, 72}, 0);
  sle_3 = place(add<ui::SingleLineEdit>("sle_3"), "", {1140, 1332, 430, 84}, tab += 10);
  place(add<ui::StaticText>("st_6"), "单笔借款额度与交纳互助金的倍数(倍)：", {37, 1460, 1100, 72},
        0);
  sle_4 = place(add<ui::SingleLineEdit>("sle_4"), "", {1140, 1452, 430, 84}, tab += 10);
  cb_1 = place(add<ui::CommandButton>("cb_1"), "保存(&S)", {2450, 1620, 380, 112}, tab += 10);
  cb_2 = place(add<ui::CommandButton>("cb_2"), "退出(&X)", {2860, 1620, 380, 112}, tab += 10);

  const std::pair<ui::SingleLineEdit*, const char*> limits[] = {
      {sle_2, "xjyejb"}, {sle_3, "jkxe"}, {sle_4, "jkxebs"}};
  // Each edit stores its trimmed text in ls_ under the key that save() writes to s_optdesk.
  for (auto [edit, key] : limits) {
    std::string k = key;
    edit->on_modified = [this, edit, k] { ls_[k] = pb::trim(edit->text()); };
  }
  cb_1->on_clicked = [this] { save(); };
  cb_2->on_clicked = [this] { close(); };
}

void w_syspro::open() {
  if (!check_right(*this, Right::SystemParameters)) return;
  dw_1->set_dataobject("d_nhtype");
  dw_1->set_trans_object(sqlca());
  dw_1->retrieve();
  // A failed retrieve stops here, before any setting is read or a template is copied.
  if (load_failed()) return;

  const std::string region = global("gs_userqybm");
  auto count = sqlca().select_into("SELECT COUNT(*) FROM s_optdesk WHERE qybm = ?", {region});
  if (load_failed()) return;
  // Only a count that was read and is zero triggers the copy. A failed copy shows its error, and
  // loading still goes on.
  if (count && count->integer(0) == 0) uf_sysinit();
  if (load_settings()) show_settings();
}

bool w_syspro::load_failed() {
  if (sqlca().sqlcode != -1) return false;
  // Values that could not be read show empty, and saving them would overwrite what is stored:
  // the operator sees why, and saving stays off until the window is opened again.
  note_box("sqlcode", sqlca().sqlerrtext);
  cb_1->set_enabled(false);
  return true;
}

void w_syspro::uf_sysinit() {
  UnitOfWork work;
  const std::string region = global("gs_userqybm");
  // The template is the region of the first row by row number, so that a table holding several
  // regions still gives one definite template.
  // The error is shown first, then rolled back, as for a failing insert.
  auto failed = [&work] {
    note_box("sqlcode", sqlca().sqlerrtext);
    work.rollback();
  };
  auto first = sqlca().select_into("SELECT qybm FROM s_optdesk ORDER BY number");
  if (sqlca().sqlcode == -1) return failed();
  // With no row at all, the template region is the empty string.
  const std::string template_region = first ? pb::trim(first->text(0)) : std::string();

  struct Kept {
    std::string number, key, value;
  };
  std::vector<Kept> rows;
  pb::Cursor cursor(sqlca(),
                    "SELECT csname, csvalue FROM s_optdesk WHERE qybm = ? ORDER BY number");
  cursor.open({template_region});
  if (sqlca().sqlcode == -1) return failed();
  pb::Row row;
  // Each new number is the region code followed by the 1-based row position, padded to five
  // digits. For region R, the third row becomes R00003 and the twelfth becomes R00012.
  for (int i = 1; cursor.fetch(row); ++i)
    rows.push_back({region + pb::right("0000" + std::to_string(i), 5), pb::trim(row.text(0)),
                    pb::trim(row.text(1))});
  // All template rows are read and the cursor is closed before the first insert.
  cursor.close();
  if (sqlca().sqlcode == -1) return failed();

  for (const Kept& r : rows) {
    sqlca().execute("INSERT INTO s_optdesk (number, qybm, csname, csvalue) VALUES (?, ?, ?, ?)",
                    {r.number, region, r.key, r.value});
    // The first refused insert rolls back every earlier insert of this copy.
    if (sqlca().sqlcode != 0) return failed();
  }
  sqlca().commit();
  if (sqlca().sqlcode != 0) failed();
}

bool w_syspro::load_settings() {
  const std::string region = global("gs_userqybm");
  for (const char* key : kReadOrder) {
    auto row =
        sqlca().select_into("SELECT RTRIM(csvalue) FROM s_optdesk WHERE qybm = ? AND csname = ?",
                            {region, std::string(key)});
    if (load_failed()) return false;
    // A key without a row keeps its previous ls_ value, and its controls keep their state.
    if (row) ls_[key] = row->text(0);
  }
  auto dates = sqlca().select_into("SELECT jsqsrq, jszzrq FROM a_jbcs WHERE qybm = ?", {region});
  if (load_failed()) return false;
  // Without an a_jbcs row, both dates keep whatever they held before.
  if (dates) {
    ldt_qsrq = dates->datetime(0);
    ldt_zzrq = dates->datetime(1);
  }
  return true;
}

void w_syspro::show_settings() {
  for (const ChoiceSetting& s : choice_settings())
    for (const Choice& c : s.choices)
      if (ls_[s.key] == c.value) static_cast<ui::RadioButton*>(find(c.control))->set_checked(true);
  // Values other than 1 and 0 leave the check box and the data window as they were.
  if (ls_["pzshzd"] == "1") cbx_1->set_checked(true);
  if (ls_["pzshzd"] == "0") cbx_1->set_checked(false);
  if (ls_["nhlxqdfs"] == "1") dw_1->set_enabled(true);
  if (ls_["nhlxqdfs"] == "0") dw_1->set_enabled(false);

  auto prefix =
      sqlca().select_into("SELECT custom1 FROM a_jbcs WHERE qybm = ?", {global("gs_userqybm")});
  if (!load_failed() && prefix) sle_1->set_text(prefix->text(0));
  sle_2->set_text(ls_["xjyejb"]);
  sle_3->set_text(ls_["jkxe"]);
  sle_4->set_text(ls_["jkxebs"]);
  // A missing date shows as an empty field.
  em_1->set_text(ldt_qsrq ? ldt_qsrq->date_string() : std::string());
  em_2->set_text(ldt_zzrq ? ldt_zzrq->date_string() : std::string());
}

void w_syspro::save() {
  UnitOfWork work;
  const std::string region = global("gs_userqybm");
  auto count = sqlca().select_into("SELECT COUNT(*) FROM a_jbcs WHERE qybm = ?", {region});
  if (sqlca().sqlcode == -1) {
    // Without the count the rule cannot be checked: nothing is written.
    note_box("保存失败", work.rollback());
    return;
  }
  // Only a society region without an a_jbcs row is refused. Other regions still save their
  // s_optdesk rows, and the a_jbcs update then matches no row.
  if (is_society(region) && count && count->integer(0) == 0) {
    note_box("", "请先启用账务，然后设置系统参数");
    return;
  }

  // This only updates rows, so a key with no s_optdesk row for the region is not created. The loop
  // stops at the first failure and leaves sqlcode non-zero, which skips every later step.
  for (const char* key : kSaveOrder) {
    sqlca().execute("UPDATE s_optdesk SET csvalue = ? WHERE qybm = ? AND csname = ?",
                    {ls_[key], region, std::string(key)});
    if (sqlca().sqlcode != 0) break;
  }
  // The rows stay marked as changed until the commit, so that a save after a failure writes them
  // again.
  const bool household_types = ls_["nhlxqdfs"] == "1";
  // The data window is written only when household types follow income and every earlier update
  // succeeded.
  if (sqlca().sqlcode == 0 && household_types && dw_1->update(false) != 1 && sqlca().sqlcode == 0)
    sqlca().sqlcode = -1;  // a refusal of the data window itself, without a database status
  if (sqlca().sqlcode == 0) {
    // An empty date field stores no date rather than an invented one.
    auto date_of = [](const ui::MaskedEdit* em) -> pb::Value {
      auto date = pb::DateTime::parse(pb::trim(em->text()));
      if (!date) return pb::Value{};
      return date->date();
    };
    sqlca().execute("UPDATE a_jbcs SET jsqsrq = ?, jszzrq = ?, custom1 = ? WHERE qybm = ?",
                    {date_of(em_1), date_of(em_2), pb::trim(sle_1->text()), region});
  }

  // Saved only once the commit went through; a refused commit is rolled back like any failure.
  if (work.commit()) {
    // Clears the change flags that update(false) kept, now that the rows are committed.
    if (household_types) dw_1->reset_update();
    note_box("", "保存成功");
  } else {
    note_box("保存失败", work.rollback());
  }
}

}  // namespace fund

FUND_WINDOW_CLASS(w_syspro)
