/*
 * Keeps the loan products of the user's society. create builds and wires the controls, open checks
 * the right and the region and then fills the name list, and choosing a name loads that row and
 * unpacks its pcode into the lists. save checks the fields and inserts or updates the row, then
 * keeps exactly one default in the same unit of work. delete_product commits the delete first,
 * then repairs the default in a second commit. Whether the window is adding is kept only in cb_1's
 * caption, so save, toggle_adding and adding() all depend on it.
 */
#include "w_jkcpset.h"

#include <charconv>
#include <vector>

#include "classes.h"
#include "host_context.h"
#include "pb/clock.h"
#include "pb/strings.h"
#include "place.h"
#include "unit_of_work.h"

namespace fund {
namespace {

// adding() compares cb_1's caption with kCancel, so these two captions are also the window's
// add-mode flag and must stay distinct.
const char* const kAdd = "添加(&A)";
const char* const kCancel = "取消(&C)";
// Used as the edit mask of both rate fields and as the format when a stored rate is shown, so what
// is shown always fits the mask.
const char* const kRateMask = "###.00";
const char* const kHandPointer = "HyperLink!";

// The order of every list below matters: the 1-based index of the chosen item is stored as one
// pcode digit, and one_sum relies on items 1 and 2 being the pay-at-maturity methods.
const std::vector<const char*> kMethods = {
    "整借整还(到期还本结息)", "整借整还(到期还本，按季度均额结息)", "整借零还(等额本金，利随本清)",
    "整借零还(等额本息)", "整借零还(等额本金，结息还本)"};
const std::vector<const char*> kUnits = {"日", "周", "月"};
const std::vector<const char*> kInterestMethods = {"按日计息", "按月计息,不足月按日计"};
const std::vector<const char*> kRoundings = {"四舍五入到元", "四舍五入到角", "截去小数位的第二位",
                                             "四舍五入到分"};
const std::vector<const char*> kPenaltyMethods = {"逾期只计罚息", "同时计算利息和罚息"};
// Stored as "1" for the first item and "0" for the second.
const std::vector<const char*> kPrepayMethods = {"按还款日期计算应结利息",
                                                 "按到期时间计算应结利息"};

// Repayment methods 1 and 2 repay in one sum at maturity: one instalment, term = cycle.
bool one_sum(int method) { return method == 1 || method == 2; }

// A count field's text as the window reads it: a whole number, 0 when there is none.
std::int64_t whole_number(const std::string& text) {
  // The whole trimmed text must parse. "12" gives 12, while "12a", "+5" and "" give 0. A leading
  // minus is accepted, so "-3" gives -3, which save then rejects as not above 0.
  std::string t = pb::trim(text);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size() ? value : 0;
}

// A rate field's per-mille text; an empty field counts as 0.
pb::Decimal per_mille(const std::string& text) {
  // Text that does not parse at all also gives 0, because only a parsed value replaces the
  // default.
  return pb::Decimal::parse(pb::trim(text)).value_or(pb::Decimal{});
}

// Digit `position` (from 1) of a stored pcode as a list item; 0 selects nothing.
int pcode_item(const std::string& pcode, size_t position, const ui::DropDownList& list) {
  // A pcode too short to have this digit selects nothing.
  if (pcode.size() < position) return 0;
  char c = pcode[position - 1];
  // A non-digit reads as 0, and so does a digit past the end of the list. For example, '5' at
  // position 4 is beyond p_hkzq's three units, so nothing is selected.
  int item = c >= '0' && c <= '9' ? c - '0' : 0;
  return item <= static_cast<int>(list.items().size()) ? item : 0;
}

// Every list here has at most five items, so each choice packs into exactly one character and
// pcode stays seven characters long.
std::string digit(int item) { return std::to_string(item); }

ui::DropDownList* fill(ui::DropDownList* list, const std::vector<const char*>& items) {
  for (const char* item : items) list->add_item(item);
  return list;
}

}  // namespace

void w_jkcpset::create() {
  set_title("借款产品设置");
  set_rect({0, 0, 2455, 1724});
  set_centered(true);
  set_icon("AppIcon!");
  create_controls();

  // Any change to the cycle length, instalments or grace period recomputes the default term.
  p_hkzqsl->on_modified = [this] { uf_jszq(); };
  p_qs->on_modified = [this] { uf_jszq(); };
  p_kxq->on_modified = [this] { uf_jszq(); };
  // The unit labels next to the grace period and the term follow the cycle unit.
  p_hkzq->on_selection_changed = [this](int) {
    st_9->set_text(p_hkzq->text());
    st_16->set_text(p_hkzq->text());
  };
  // For methods 1 and 2 the loan is one instalment lasting one cycle. Term and instalments are
  // forced to match and locked, while other methods unlock them again.
  p_hkfs->on_selection_changed = [this](int index) {
    if (one_sum(index)) {
      p_qx->set_enabled(false);
      p_qs->set_enabled(false);
      p_qx->set_text(p_hkzqsl->text());
      p_qs->set_text("1");
    } else {
      p_qx->set_enabled(true);
      p_qs->set_enabled(true);
    }
  };
  p_name->on_selection_changed = [this](int) { load_product(); };
  cb_1->on_clicked = [this] { toggle_adding(); };
  cb_2->on_clicked = [this] { save(); };
  cb_4->on_clicked = [this] { delete_product(); };
  cb_3->on_clicked = [this] { close(); };
}

void w_jkcpset::create_controls() {
  // Labels as wide as their longest text ("提前还款计息方式:"), lists as wide as their longest
  // item.
  const int label_x = 60, field_x = 520, right_label_x = 1280, right_x = 1720;
  const int label_w = 460, row = 120, top = 60;
  // Rows are 120 apart from the top margin, for example y(3) = 60 + 360 = 420.
  auto y = [&](int line) { return top + line * row; };
  // Labels sit 8 lower than their row so that their text lines up with the taller fields beside
  // them. A width of 0 means the common label width.
  auto label = [&](const char* name, const char* text, int x, int line, int width = 0) {
    return place(add<ui::StaticText>(name), text, {x, y(line) + 8, width ? width : label_w, 72}, 0);
  };
  auto masked = [&](const char* name, const char* mask, const char* initial, ui::Rect rect,
                    int tab) {
    auto* em = place(add<ui::MaskedEdit>(name), initial, rect, tab);
    em->set_mask(mask);
    return em;
  };

  label("st_1", "产品名称：", label_x, 0);
  p_name = place(add<ui::DropDownList>("p_name"), "", {field_x, y(0), 1820, 520}, 10);
  label("st_2", "借款月利率(‰)", label_x, 1);
  p_jklv = masked("p_jklv", kRateMask, ".00", {field_x, y(1), 500, 84}, 20);
  label("st_3", "逾期罚息率(‰)：", right_label_x, 1);
  p_jkfxlv = masked("p_jkfxlv", kRateMask, ".00", {right_x, y(1), 500, 84}, 30);
  label("st_4", "还款方式：", label_x, 2);
  p_hkfs =
      fill(place(add<ui::DropDownList>("p_hkfs"), "", {field_x, y(2), 1200, 520}, 40), kMethods);
  label("st_5", "还款周期：", label_x, 3);
  p_hkzqsl = masked("p_hkzqsl", "#######", "0", {field_x, y(3), 320, 84}, 50);
  p_hkzq =
      fill(place(add<ui::DropDownList>("p_hkzq"), "", {field_x + 340, y(3), 200, 360}, 60), kUnits);
  label("st_6", "还款宽限期：", right_label_x, 3);
  p_kxq = masked("p_kxq", "#######", "0", {right_x, y(3), 320, 84}, 70);
  st_9 = label("st_9", "日", right_x + 340, 3, 100);
  label("st_7", "默认期数：", label_x, 4);
  p_qs = masked("p_qs", "###", "1", {field_x, y(4), 320, 84}, 80);
  st_15 = label("st_15", "期", field_x + 340, 4, 100);
  label("st_8", "默认期限：", right_label_x, 4);
  p_qx = masked("p_qx", "########", "0", {right_x, y(4), 320, 84}, 90);
  st_16 = label("st_16", "日", right_x + 340, 4, 100);
  label("st_11", "计息方式：", label_x, 5);
  p_jxfs = fill(place(add<ui::DropDownList>("p_jxfs"), "", {field_x, y(5), 750, 360}, 100),
                kInterestMethods);
  label("st_12", "罚息方式:", right_label_x, 5);
  tsjx = fill(place(add<ui::DropDownList>("tsjx"), "", {right_x, y(5), 660, 360}, 110),
              kPenaltyMethods);
  label("st_13", "提前还款计息方式:", label_x, 6);
  ddlb_1 = fill(place(add<ui::DropDownList>("ddlb_1"), "", {field_x, y(6), 750, 360}, 120),
                kPrepayMethods);
  label("st_14", "小数位处理方式：", right_label_x, 6);
  p_xsw =
      fill(place(add<ui::DropDownList>("p_xsw"), "", {right_x, y(6), 660, 360}, 130), kRoundings);
  p_mrcp = place(add<ui::CheckBox>("p_mrcp"), "默认借款产品", {field_x, y(7) + 8, 600, 72}, 140);
  label("st_10", "产品描述：", label_x, 8);
  p_des = place(add<ui::MultiLineEdit>("p_des"), "", {field_x, y(8), 1820, 360}, 150);

  struct ButtonSpec {
    ui::CommandButton** member;
    const char* name;
    const char* caption;
  };
  // Placed left to right in this order, 440 apart from field_x, with tab order 160 to 190. Delete
  // therefore comes before exit both on screen and in tab order.
  const ButtonSpec buttons[] = {{&cb_1, "cb_1", kAdd},
                                {&cb_2, "cb_2", "保存(&S)"},
                                {&cb_4, "cb_4", "删除(&D)"},
                                {&cb_3, "cb_3", "退出(&X)"}};
  int x = field_x, tab = 160;
  for (const ButtonSpec& b : buttons) {
    *b.member = place(add<ui::CommandButton>(b.name), b.caption, {x, 1440, 380, 112}, tab);
    (*b.member)->set_pointer(kHandPointer);
    x += 440;
    tab += 10;
  }
  // Save and delete have nothing to act on until a product is loaded or add mode is entered.
  cb_2->set_enabled(false);
  cb_4->set_enabled(false);
}

void w_jkcpset::open() {
  if (!check_right(*this, Right::Products)) return;
  if (!is_society(global("gs_userqybm"))) {
    stop_box("提示信息", "非末级区域不可设置借款产品");
    close();
    return;
  }
  sel_pname();
}

void w_jkcpset::key(int, int) { pb::Runtime::instance().call("w_key"); }

bool w_jkcpset::adding() const { return cb_1->text() == kCancel; }

void w_jkcpset::sel_pname() {
  p_name->reset();
  // In product-number order, so the list and the "first product" of the default rule agree.
  pb::Cursor cursor(sqlca(), "SELECT pname FROM s_jkcp WHERE qybm = ? ORDER BY number");
  cursor.open({global("gs_userqybm")});
  pb::Row row;
  // Rows are fetched only when the cursor opened. The error check further down reads the status
  // left by close.
  if (sqlca().sqlcode == 0)
    while (cursor.fetch(row)) p_name->add_item(row.text(0));
  cursor.close();
  // A list that could not be read says so rather than showing no products.
  if (sqlca().sqlcode == -1) stop_box("提示信息", sqlca().sqlerrtext);
}

void w_jkcpset::reset_all() {
  p_jklv->set_text(".00");
  p_jkfxlv->set_text(".00");
  p_kxq->set_text("0");
  p_qs->set_text("1");
  p_qx->set_text("0");
  p_hkzqsl->set_text("0");
  p_des->set_text("");
  p_mrcp->set_checked(false);
}

void w_jkcpset::uf_jszq() {
  // One-sum methods copy the cycle length into both grace period and term.
  if (one_sum(p_hkfs->selected())) {
    p_kxq->set_text(p_hkzqsl->text());
    p_qx->set_text(p_hkzqsl->text());
    return;
  }
  // Otherwise term = grace + (instalments − 1) × cycle. For example, grace 30, 12 instalments and
  // cycle 30 give 30 + 11 × 30 = 360.
  std::int64_t term = whole_number(p_kxq->text()) +
                      (whole_number(p_qs->text()) - 1) * whole_number(p_hkzqsl->text());
  p_qx->set_text(std::to_string(term));
}

void w_jkcpset::load_product() {
  auto product = sqlca().select_into(
      "SELECT pcode, jklv, yqfxl, hkzq, hkkxq, fqqs, jkqx, pdesc "
      "FROM s_jkcp WHERE qybm = ? AND pname = ?",
      {global("gs_userqybm"), p_name->text()});
  // Any non-zero status, not-found included, stops here before any field of the row is read.
  if (sqlca().sqlcode != 0) {
    stop_box("提示信息", sqlca().sqlerrtext);
    return;
  }
  p_hkzqsl->set_text(product->text(3));
  p_kxq->set_text(product->text(4));
  p_qs->set_text(product->text(5));
  p_qx->set_text(product->text(6));
  p_des->set_text(product->text(7));

  // Stored as fractions, shown per mille.
  p_jklv->set_text(
      pb::format_number(product->decimal(1).value_or(pb::Decimal{}) * 1000, kRateMask));
  p_jkfxlv->set_text(
      pb::format_number(product->decimal(2).value_or(pb::Decimal{}) * 1000, kRateMask));

  // pcode digits are: method, default flag ('1' default, anything else not), prepay rule ('1'
  // first item, otherwise second), cycle unit, interest method, rounding, penalty. For example,
  // "3111212" gives method 3, default, first prepay rule, 日, interest item 2, rounding item 1 and
  // penalty item 2.
  const std::string pcode = product->text(0);
  p_hkfs->select(pcode_item(pcode, 1, *p_hkfs));
  p_mrcp->set_checked(pcode.size() >= 2 && pcode[1] == '1');
  ddlb_1->select(pcode.size() >= 3 && pcode[2] == '1' ? 1 : 2);
  p_hkzq->select(pcode_item(pcode, 4, *p_hkzq));
  p_jxfs->select(pcode_item(pcode, 5, *p_jxfs));
  p_xsw->select(pcode_item(pcode, 6, *p_xsw));
  tsjx->select(pcode_item(pcode, 7, *tsjx));

  st_9->set_text(p_hkzq->text());
  st_16->set_text(p_hkzq->text());
  // Repeats the locking done when the method is changed by hand, since select here does not go
  // through that path.
  bool locked = one_sum(p_hkfs->selected());
  p_qx->set_enabled(!locked);
  p_qs->set_enabled(!locked);
  cb_2->set_enabled(true);
  cb_4->set_enabled(true);
}

// Entering add mode empties the name list and makes it editable so a new name can be typed.
// Leaving it refills the list from the database.
void w_jkcpset::toggle_adding() {
  if (!adding()) {
    cb_1->set_text(kCancel);
    cb_2->set_enabled(true);
    cb_4->set_enabled(false);
    p_name->reset();
    p_name->set_allow_edit(true);
    reset_all();
    set_focus(*p_name);
  } else {
    cb_1->set_text(kAdd);
    cb_2->set_enabled(false);
    p_name->set_allow_edit(false);
    reset_all();
    sel_pname();
  }
}

void w_jkcpset::save() {
  UnitOfWork work;
  // A name of blanks only would store a product without a name: it counts as no name.
  const std::string name = pb::trim(p_name->text());
  if (name.empty()) return stop_box("提示信息", "请输入产品名称");
  const pb::Decimal rate = per_mille(p_jklv->text()), penalty = per_mille(p_jkfxlv->text());
  // Zero rates pass and only negative ones are refused.
  if (rate < pb::Decimal{} || penalty < pb::Decimal{})
    return stop_box("提示信息", "产品利息或罚息输入错误");
  // The grace period, instalments, term and cycle length must all be whole numbers above 0. Text
  // that does not parse counts as 0 and is refused.
  for (const ui::MaskedEdit* count : {p_kxq, p_qs, p_qx, p_hkzqsl})
    if (whole_number(count->text()) <= 0)
      return stop_box("提示信息", "产品宽限期,期数和期限必须大于0");
  // Selection 0 means nothing was chosen, which would put a '0' digit into pcode.
  for (const ui::DropDownList* list : {p_hkfs, p_hkzq, p_jxfs, p_xsw, tsjx, ddlb_1})
    if (list->selected() == 0) return stop_box("提示信息", "请选择还款相关信息");

  const std::string up_time = pb::now().to_string();
  const std::string region = global("gs_userqybm");
  const std::string up_name = global("gs_username");
  // Read before saving, because a successful insert resets cb_1's caption below.
  const bool inserting = adding();
  pb::Value number;
  if (inserting) {
    // Both reads decide what is written: a failed one stops the save before anything is.
    auto failed_read = [&work] { note_box("保存失败", work.rollback()); };
    auto same = sqlca().select_into("SELECT COUNT(*) FROM s_jkcp WHERE qybm = ? AND pname = ?",
                                    {region, name});
    if (sqlca().sqlcode == -1) return failed_read();
    // The duplicate check runs only on insert. An update is keyed by the name itself, which cannot
    // be edited outside add mode.
    if (same && same->integer(0) > 0)
      return stop_box("提示信息", "该产品名称已经存在,请重新输入产品名称");
    auto largest = sqlca().select_into("SELECT MAX(number) FROM s_jkcp WHERE qybm = ?", {region});
    if (sqlca().sqlcode == -1) return failed_read();
    // The next number is the largest plus one, so with products numbered up to N the new one is N
    // + 1.
    std::int64_t max = largest ? largest->integer(0) : 0;
    // The first product's number is the region code followed by 001; the database reads it as a
    // number, as it does for every later one.
    number = max != 0 ? pb::Value(max + 1) : pb::Value(region + "001");
  }

  // Back to the stored fraction, for example 4.50 per mille becomes 0.0045.
  const pb::Decimal jklv = rate.divided_by(1000), yqfxl = penalty.divided_by(1000);
  // Built with the same digit meanings load_product reads: the default flag is '1' or '2', and the
  // prepay digit is '1' or '0'.
  const std::string pcode = digit(p_hkfs->selected()) + (p_mrcp->checked() ? "1" : "2") +
                            (ddlb_1->selected() == 1 ? "1" : "0") + digit(p_hkzq->selected()) +
                            digit(p_jxfs->selected()) + digit(p_xsw->selected()) +
                            digit(tsjx->selected());
  if (inserting) {
    sqlca().execute(
        "INSERT INTO s_jkcp (number, qybm, pcode, pname, jklv, yqfxl, hkzq, hkkxq, fqqs, jkqx, "
        "pdesc, custom1, custom2, custom3, up_data, up_time, up_name) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', 0, 1, ?, ?)",
        {number, region, pcode, name, jklv, yqfxl, p_hkzqsl->text(), p_kxq->text(), p_qs->text(),
         p_qx->text(), p_des->text(), up_time, up_name});
  } else {
    sqlca().execute(
        "UPDATE s_jkcp SET pcode = ?, jklv = ?, yqfxl = ?, hkkxq = ?, hkzq = ?, fqqs = ?, "
        "jkqx = ?, pdesc = ?, up_data = 2, up_time = ?, up_name = ? WHERE qybm = ? AND pname = ?",
        {pcode, jklv, yqfxl, p_kxq->text(), p_hkzqsl->text(), p_qs->text(), p_qx->text(),
         p_des->text(), up_time, up_name, region, name});
  }
  if (sqlca().sqlcode != 0) {
    return note_box("保存失败", work.rollback());
  }

  // When this product is the default, every other product of the society has its default digit set
  // to '2`, so only one default stays. Otherwise a default is restored if none is left.
  if (p_mrcp->checked()) {
    sqlca().execute(
        "UPDATE s_jkcp SET pcode = CONCAT(SUBSTRING(pcode, 1, 1), '2', SUBSTRING(pcode, 3, 5)), "
        "up_data = 2, up_time = ?, up_name = ? WHERE qybm = ? AND pname <> ?",
        {up_time, up_name, region, name});
  } else {
    repair_default(up_time);
  }

  // repair_default leaves the status of its last statement, so a failure there also rolls back the
  // insert or update.
  if (sqlca().sqlcode != 0) {
    // The insert or update above goes back with the rest: the window stays as it was, the
    // operator sees why.
    return note_box("保存失败", work.rollback());
  }
  sqlca().commit();
  if (sqlca().sqlcode != 0) {
    return note_box("保存失败", work.rollback());
  }
  if (inserting) {
    sel_pname();
    p_name->select(p_name->find(name));
    cb_1->set_text(kAdd);
    p_name->set_allow_edit(false);
  }
  note_box("提示信息", "借款产品保存成功");
}

void w_jkcpset::repair_default(const std::string& up_time) {
  const std::string region = global("gs_userqybm");
  auto defaults = sqlca().select_into(
      "SELECT COUNT(*) FROM s_jkcp WHERE qybm = ? AND SUBSTRING(pcode, 2, 1) = '1'", {region});
  // Returns with the failing status in sqlca, or with nothing to do when a default already exists.
  if (sqlca().sqlcode != 0 || defaults->integer(0) > 0) return;
  note_box("提示信息", "当前设置无默认借款产品,系统自动将第一个借款产品设置为默认产品");
  // Taking the first row in number order picks the same product that heads the list filled by
  // sel_pname.
  auto first =
      sqlca().select_into("SELECT number FROM s_jkcp WHERE qybm = ? ORDER BY number", {region});
  if (!first) {
    // No product left to make the default: nothing to repair.
    if (sqlca().sqlcode == 100) sqlca().sqlcode = 0;
    return;
  }
  sqlca().execute(
      "UPDATE s_jkcp SET pcode = CONCAT(SUBSTRING(pcode, 1, 1), '1', SUBSTRING(pcode, 3, 5)), "
      "up_data = 2, up_time = ?, up_name = ? WHERE number = ?",
      {up_time, global("gs_username"), first->value(0)});
}

void w_jkcpset::delete_product() {
  UnitOfWork work;
  const std::string name = p_name->text();
  if (!ask_box("删除确认", "确认删除产品  " + name + "  ?")) return;
  // Deleted by society and name. The deleted product may have been the default, which the repair
  // below handles.
  sqlca().execute("DELETE FROM s_jkcp WHERE qybm = ? AND pname = ?", {global("gs_userqybm"), name});
  if (!work.commit()) {
    // Nothing may stay half done in the open transaction: back out and say why.
    return stop_box("提示信息", work.rollback());
  }
  reset_all();
  sel_pname();
  cb_4->set_enabled(false);

  // With no product left there is no default to restore.
  if (p_name->items().empty()) return;
  // The delete is committed on its own; repairing the default is a second unit of work.
  repair_default(pb::now().to_string());
  if (!work.commit()) {
    stop_box("提示信息", work.rollback());
  }
}

}  // namespace fund

FUND_WINDOW_CLASS(w_jkcpset)
