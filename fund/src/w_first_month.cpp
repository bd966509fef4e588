#include "w_first_month.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "classes.h"
#include "host_context.h"
#include "pb/clock.h"
#include "pb/strings.h"
#include "place.h"
#include "ui/edit.h"
#include "unit_of_work.h"
#include "w_first_month_sql.h"

namespace fund {
namespace {

namespace sql = first_month_sql;

constexpr std::int64_t kCreditNormal = 2;

// n with leading zeros to at least `width` digits.
std::string zero_padded(long n, size_t width) {
  std::string digits = std::to_string(n);
  return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}

// An empty amount counts as 0, so that no opening is ever stored empty.
pb::Decimal amount(const pb::Value& v) {
  if (auto d = std::get_if<pb::Decimal>(&v)) return *d;
  if (auto i = std::get_if<std::int64_t>(&v)) return pb::Decimal::from_int(*i);
  return pb::Decimal();
}

bool ok() { return sqlca().sqlcode == 0; }

}  // namespace

void w_first_month::create() {
  set_title("帐务初始化");
  set_rect({0, 0, 2190, 2248});
  set_centered(true);
  set_icon("DataWindow5!");

  place(add<ui::GroupBox>("gb_1"), "", {37, 24, 2098, 184});
  place(add<ui::StaticText>("st_1"), "启用年度", {110, 96, 260, 64});
  nian = place(add<ui::StaticText>("nian"), "", {380, 84, 260, 84});
  nian->set_border(true);
  place(add<ui::StaticText>("st_2"), "启用月份", {800, 96, 260, 64});
  yue = place(add<ui::DropDownList>("yue"), "", {1070, 84, 260, 480}, 10);
  for (int m = 1; m <= 12; ++m) yue->add_item(zero_padded(m, 2));
  place(add<ui::GroupBox>("gb_2"), "", {37, 224, 2098, 264});
  auto* mle_2 =
      place(add<ui::MultiLineEdit>("mle_2"),
            "    帐务初始化主要是录入各科目期初数据，帐务系统一旦启用后，初始化数据将不可更改，请"
            "仔细核对期初数据录入是否正确",
            {73, 272, 2026, 184});
  mle_2->set_read_only(true);
  place(add<ui::GroupBox>("gb_3"), "", {37, 504, 2098, 1424});
  dw_1 = place(add<pb::DataWindow>("dw_1"), "", {73, 552, 2026, 1344}, 20);
  dw_1->set_dataobject("d_first_month");
  place(add<ui::MultiLineEdit>("mle_1"), "", {37, 1944, 2098, 176})->set_read_only(true);
  cb_1 = place(add<ui::CommandButton>("cb_1"), "启用", {1280, 1976, 347, 112}, 30);
  cb_2 = place(add<ui::CommandButton>("cb_2"), "退出", {1720, 1976, 347, 112}, 40);
  for (ui::CommandButton* cb : {cb_1, cb_2}) cb->set_pointer("HyperLink!");

  cb_1->on_clicked = [this] { enable(); };
  cb_2->on_clicked = [this] { close(); };
}

void w_first_month::key(int, int) { pb::Runtime::instance().call("w_key"); }

void w_first_month::open() {
  UnitOfWork work;
  if (!check_right(*this, Right::FirstMonth)) return;
  const std::string region = global("gs_userqybm");
  if (!is_society(region)) {
    stop_box("提示信息", "非末级区域不可进行帐务初始化操作");
    close();
    return;
  }
  const pb::DateTime today = pb::now();
  nian->set_text(std::to_string(today.year));
  yue->select(today.month);

  bool emptied = true;
  if (!confirm_reinitialise(work, emptied)) {
    close();
    return;
  }
  // Enabling books without their balance rows would be worse than not enabling them.
  if (!emptied || !prepare(work, nian->text() + yue->text())) cb_1->set_enabled(false);
}

bool w_first_month::confirm_reinitialise(UnitOfWork& work, bool& emptied) {
  auto row = sqlca().select_into(sql::kPeriods, {global("gs_userqybm")});
  if (sqlca().sqlcode == -1) {
    // Unread periods are no sign of books not yet enabled: nothing may be dropped on that guess.
    note_box("", sqlca().sqlerrtext);
    emptied = false;
    return true;
  }
  const std::string qyqj = row ? pb::trim(row->text(0)) : std::string();
  const std::string kjqj = row ? pb::trim(row->text(1)) : std::string();
  if (kjqj.empty()) return true;
  if (qyqj != kjqj) {
    stop_box("提示信息", "帐务系统已初始化完成,已启用并进行了月末结帐,不可反启用");
    return false;
  }
  if (!ask_box("提示信息", "账务系统已启用,确认需要修改启用期间?")) return false;
  if (!ask_box("确认信息", "修改启用期间，将删除已有的业务和账务数据,确认需要修改启用期间?"))
    return false;
  for (const char* statement : sql::kEmptyBusiness) {
    sqlca().execute(statement);
    if (!ok()) {
      note_box("", work.rollback());
      emptied = false;
      break;
    }
  }
  return true;
}

bool w_first_month::prepare(UnitOfWork& work, const std::string& period) {
  const std::string region = global("gs_userqybm");
  auto fail = [&work] {
    note_box("", work.rollback());
    return false;
  };
  // The business data emptied just before, if any, is committed with the old rows' deletion.
  sqlca().execute(sql::kDeleteBasic, {region});
  if (ok()) sqlca().execute(sql::kDeleteBalances, {region});
  if (ok()) sqlca().commit();
  if (!ok()) return fail();
  sqlca().execute(sql::kInsertBasic, {region, period});
  if (ok()) sqlca().commit();
  if (!ok()) return fail();

  std::vector<std::string> accounts;
  pb::Cursor cursor(sqlca(), sql::kAccounts);
  cursor.open();
  if (sqlca().sqlcode == -1) return fail();
  pb::Row row;
  while (cursor.fetch(row)) accounts.push_back(row.text(0));
  cursor.close();
  if (sqlca().sqlcode == -1) return fail();

  const std::string username = global("gs_username");
  long n = 0;
  for (const std::string& account : accounts) {
    sqlca().execute(sql::kInsertBalance,
                    {region + period + zero_padded(++n, 4), account, period, username});
    if (!ok()) return fail();
  }
  sqlca().commit();
  if (!ok()) return fail();
  dw_1->set_trans_object(sqlca());
  // Openings that cannot be shown cannot be entered: the rows stay, enabling waits for a reopening.
  if (dw_1->retrieve({region, period}) == -1) return fail();
  return true;
}

void w_first_month::enable() {
  UnitOfWork work;
  if (!ask_box("确认信息", "请确认录入的期初数据是否准确,帐务系统启用后该数据将不可更改")) return;
  // Every step belongs to one unit of work: a failure anywhere leaves the books as they were.
  bool done = enable_steps(pb::trim(nian->text()), pb::trim(yue->text()));
  if (done) {
    sqlca().commit();
    done = ok();
  }
  if (!done) {
    stop_box("", work.rollback());
    return;
  }
  dw_1->reset_update();
  note_box("成功", "账务系统已启用，请重新进入禾丰平台");
  cb_1->set_enabled(false);
  close();
  if (pb::Window* main = pb::Runtime::instance().find_open("w_main")) main->close();
}

bool w_first_month::enable_steps(const std::string& year, const std::string& month) {
  const std::string region = global("gs_userqybm");
  const std::string period = year + month;
  const auto start = pb::DateTime::parse(year + "-" + month + "-01");
  const auto end = pb::DateTime::parse(year + "-12-31");
  if (!start || !end) {
    sqlca().sqlcode = -1;
    sqlca().sqlerrtext = "invalid period " + period;
    return false;
  }

  // Openings typed in the debit column of a credit-normal account belong in the credit column.
  for (long r = 1; r <= dw_1->row_count(); ++r) {
    const pb::Decimal debit = amount(dw_1->get_item(r, "qcjf")),
                      credit = amount(dw_1->get_item(r, "qcdf"));
    const bool credit_normal = dw_1->get_item(r, "a_kemu_yefx") == pb::Value{kCreditNormal};
    if (credit_normal && debit != pb::Decimal()) {
      dw_1->set_item_value(r, "qcdf", debit);
      dw_1->set_item_value(r, "qcjf", pb::Decimal());
    } else {
      if (pb::is_null(dw_1->get_item(r, "qcjf"))) dw_1->set_item_value(r, "qcjf", debit);
      if (pb::is_null(dw_1->get_item(r, "qcdf"))) dw_1->set_item_value(r, "qcdf", credit);
    }
  }
  // The rows stay marked as changed until the commit, so that a retry after a failure saves them.
  if (dw_1->update(false) != 1) {
    if (ok()) sqlca().sqlcode = -1;
    return false;
  }
  if (!roll_up()) return false;
  sqlca().execute(sql::kSetPeriod, {period, region});
  if (ok()) sqlca().execute(sql::kRekey, {period, region});
  if (ok()) sqlca().execute(sql::kEnableBasic, {period, period, *start, *end, region});
  return ok();
}

// Each non-leaf account gets the sums of the leaf accounts whose codes start with its code, in
// exact decimals. Sorted by code, the leaves below an account form one contiguous range, so its
// sums are the difference of two running totals at the range's ends.
bool w_first_month::roll_up() {
  struct Leaf {
    std::string code;
    pb::Decimal debit, credit;
  };
  struct Parent {
    std::string number, code;
  };
  std::vector<Leaf> leaves;
  std::vector<Parent> parents;
  for (const pb::Row& row : sqlca().query(sql::kOpenings, {global("gs_userqybm")})) {
    if (row.is_null(4)) continue;
    if (row.integer(4) == 1) {
      leaves.push_back({row.text(1), row.decimal(2).value_or(pb::Decimal()),
                        row.decimal(3).value_or(pb::Decimal())});
    } else if (row.integer(4) == 0) {
      parents.push_back({row.text(0), row.text(1)});
    }
  }
  if (sqlca().sqlcode == -1) return false;
  std::sort(leaves.begin(), leaves.end(),
            [](const Leaf& a, const Leaf& b) { return a.code < b.code; });
  std::vector<pb::Decimal> debit_total(leaves.size() + 1), credit_total(leaves.size() + 1);
  for (size_t i = 0; i < leaves.size(); ++i) {
    debit_total[i + 1] = debit_total[i] + leaves[i].debit;
    credit_total[i + 1] = credit_total[i] + leaves[i].credit;
  }
  for (const Parent& parent : parents) {
    auto below = [&](const Leaf& leaf, const std::string& code) { return leaf.code < code; };
    auto first = std::lower_bound(leaves.begin(), leaves.end(), parent.code, below);
    auto last = first;
    while (last != leaves.end() && last->code.compare(0, parent.code.size(), parent.code) == 0)
      ++last;
    const size_t from = first - leaves.begin(), to = last - leaves.begin();
    sqlca().execute(sql::kWriteRollup, {debit_total[to] - debit_total[from],
                                        credit_total[to] - credit_total[from], parent.number});
    if (!ok()) return false;
  }
  return true;
}

}  // namespace fund

FUND_WINDOW_CLASS(w_first_month)
