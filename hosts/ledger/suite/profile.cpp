// The system-profile reader (HXCGL.SystemProfile, also GLData's SystemProfile) and writer
// (HXSBase.Systemprofile) over t_SystemProfile.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "com/error.h"
#include "database.h"
#include "objects.h"
#include "suite.h"

namespace suite {
namespace {

// Serves the system profile to the component through two objects: a reader that loads every row of
// t_SystemProfile into a map when it is built and again on Refresh, and a writer that upserts one
// row per SetProfile call. The reader keys its map by the lower-cased category and key, so lookups
// ignore case as the table's NOCASE columns do. Its generic methods and its typed GL and SC
// getters all go through Find, then fall back to a default of their own. The writer does not touch
// any reader, so a reader sees a write only after its Refresh or when a new reader is made.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Chooses how an SC getter converts its stored text: Flag to a boolean of nonzero, Decimal to a
// double, Number and Account through FixLong, Date to a date or the raw text.
enum class Kind { Flag, Number, Decimal, Account, Date };

// One row of the SC table: the name the method is registered under and the key it reads in
// category SC.
struct Getter {
  const char* name;
  const char* key;
  Kind kind;
  int missing;  // answered when the key is not stored
};

// The settlement-centre getters answer the stored value of their key.
const Getter kScGetters[] = {
    {"ScGetIntTaxRate", "SCIntTaxRate", Kind::Decimal, 0},
    {"ScGetIntTaxAcct", "SCIntTaxAcct", Kind::Account, 0},
    {"ScGetDiscAmtAcct", "SCDiscAmtAcct", Kind::Account, 0},
    {"ScGetDiscInterAcct", "SCDiscinterAcct", Kind::Account, 0},
    {"ScGetDiscIntEarnAcct", "SCDiscIntEarnAcct", Kind::Account, 0},
    {"SCStatIntCalWhole", "SCStatIntCalWhole", Kind::Flag, 0},
    {"SCGetBillAutoVch", "SCBillAutoVch", Kind::Flag, 0},
    {"SCGetIntAutoVch", "SCIntAutoVch", Kind::Flag, 0},
    {"SCGetVoucherAfterBank", "SCVoucherAfterBank", Kind::Flag, 0},
    {"SCGetReveiveTransferBillFromBank", "SCReveiveTransferBillFromBank", Kind::Flag, 0},
    {"SCGetPreIntCalDpst", "SCPreIntCalDpst", Kind::Flag, 0},
    {"SCGetPreIntCalLoan", "SCPreIntCalLoan", Kind::Flag, 0},
    {"SCGetPreIntCalStat", "SCPreIntCalStat", Kind::Flag, 0},
    {"ScGetIntSaveAutoCheck", "SCIntSaveAutoCheck", Kind::Flag, 0},
    {"ScGetConsignSaveAutoCheck", "SCConsignSaveAutoCheck", Kind::Flag, 0},
    {"ScGetDailyEnd", "SCDailyEnd", Kind::Flag, 0},
    {"ScGetIntToOneVch", "SCIntToOneVch", Kind::Flag, 0},
    {"ScGetSettOneVch", "SCSettOneVch", Kind::Flag, 0},
    {"ScGetSettOneVchWithoutDebit", "SCSettOneVchWithoutDebit", Kind::Flag, 0},
    {"ScGetSettOneVchWithoutCredit", "SCSettOneVchWithoutCredit", Kind::Flag, 0},
    {"ScGetSettOneVchWithoutDebitPayBill", "SCSettOneVchWithoutDebitPay", Kind::Flag, 0},
    {"ScGetSettOneVchWithoutCreditRecBill", "SCSettOneVchWithoutCreditRec", Kind::Flag, 0},
    {"ScGetAcctBalStop", "SCAcctBalStop", Kind::Flag, 0},
    {"ScGetForbidHistory", "SCForbidHistory", Kind::Flag, 0},
    {"ScGetIntMultiSaveNoVch", "SCIntMultiSaveNoVch", Kind::Flag, 0},
    {"ScGetActionForOverDue", "SCActionForOverDue", Kind::Number, 0},
    {"ScGetRtLongLoanIntMethod", "SCRtLongLoanIntMethod", Kind::Number, 0},
    {"ScGetRtShortLoanIntMethod", "SCRtShortLoanIntMethod", Kind::Number, 0},
    {"ScGetRtStatIntMethod", "SCRtStatIntMethod", Kind::Number, 0},
    {"ScGetLongTermLoanMidCal", "SCLongTermLoanMidCal", Kind::Flag, 0},
    {"ScGetOneTimeLoanMidCal", "SCOneTimeLoanMidCal", Kind::Flag, 0},
    {"ScGetChangeRenewAcct", "SCChangeRenewAcct", Kind::Flag, 0},
    {"ScGetIntDpstModifySum", "SCIntDpstModifySum", Kind::Flag, 0},
    {"ScGetMakeVchInLoanExt", "SCMakeVchInLoanExt", Kind::Flag, 0},
    {"ScGetMakeVchInReStat", "SCMakeVchInReStat", Kind::Flag, 0},
    {"ScGetOverDue180", "SCOverDue180", Kind::Flag, 0},
    {"ScGetOverDueNum", "SCOverDueNum", Kind::Number, -1},
    {"ScGetPayBillVch", "SCPayBillVch", Kind::Flag, 0},
    {"ScGetTransferBillVch", "SCTransferBillVch", Kind::Flag, 0},
    {"ScGetStrikeRed", "SCStrikeRed", Kind::Flag, 0},
    {"ScGetSettAcntSel", "SCSettAcntSel", Kind::Flag, 0},
    {"ScGetPayNoteReCheck", "SCPayNoteReCheck", Kind::Flag, 0},
    {"ScGetInSettNoteReCheck", "SCInSettNoteReCheck", Kind::Flag, 0},
    {"ScGetInSettReCheck", "SCInSettReCheck", Kind::Flag, 0},
    {"ScGetPayReCheck", "SCPayReCheck", Kind::Flag, 0},
    {"ScGetAutoVchNotDblChk", "SCAutoVchNotDblChk", Kind::Flag, 0},
    {"ScGetForIntMakeNow", "SCForIntMakeNow", Kind::Flag, 0},
    {"ScGetIntCalByBill", "SCIntCalByBill", Kind::Flag, 0},
    {"SCGetMaxLoanExt", "SCMaxLoanExt", Kind::Number, 0},
    {"SCGetMaxRtStat", "SCMaxRtStat", Kind::Number, 0},
    {"SCGetIntOneYear", "SCIntOneYear", Kind::Flag, 0},
    {"SCGetYearRateStartDate", "SCYearRateStartDate", Kind::Date, 0},
};

// A stored date as the component writes it, YYYY-MM-DD (also with "/"); Empty when it is none.
com::Variant StoredDate(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char sep1 = 0, sep2 = 0, tail = 0;
  // Exactly five conversions must succeed: a sixth means trailing text, so "2020-01-05x" is
  // rejected, and both separators must agree, so "2020-01/05" is rejected too; years below 100 are
  // refused.
  if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%c", &y, &sep1, &m, &sep2, &d, &tail) != 5 ||
      sep1 != sep2 || (sep1 != '-' && sep1 != '/') || y < 100 || m < 1 || m > 12 || d < 1 || d > 31)
    return com::Variant();
  com::Variant date = com::Variant::FromDate(y, m, d);
  int yy = 0, mm = 0, dd = 0;
  // The date is kept only if its serial splits back into the same year, month and day, so a day
  // the month lacks, such as February 30, is rejected here rather than by the range check above.
  com::DateParts(date.DateSerial(), &yy, &mm, &dd);
  return yy == y && mm == m && dd == d ? date : com::Variant();
}

class ProfileReader final : public com::AutoObject {
 public:
  // Loads the snapshot at construction, so a new reader sees the table as it is now.
  ProfileReader() : AutoObject("SystemProfile") {
    Refresh();
    DefineMethod("Refresh", [this](com::Args&) {
      Refresh();
      return com::Variant();
    });
    DefineMethod("GetSystemProfile", [this](com::Args& a) {
      // Arguments are category, key and default; the default is returned as passed, of any type,
      // only when the key is absent, while a stored NULL comes back as an empty string.
      const std::string* v = Find(a[0].ToString(), a[1].ToString());
      return v ? com::Variant(*v) : a[2];
    });
    DefineProperty("Item", [this](com::Args& a) {
      // No default here: an absent key and a NULL value both read as an empty string.
      const std::string* v = Find(a[0].ToString(), a[1].ToString());
      return com::Variant(v ? *v : std::string());
    });
    DefineMethod("SpecItem", [](com::Args& a) {
      auto& items = Suite::Get().spec_items;
      // Reads the host-seeded spec_items, not the table; both names are lower-cased because the
      // map holds them lower-cased, and -1 means not seeded.
      auto it = items.find({Lower(a[0].ToString()), Lower(a[1].ToString())});
      return com::Variant(it == items.end() ? -1 : it->second);
    });
    // name points to a string literal, so capturing the pointer by value stays valid for the
    // object's life; each property reads category General.
    for (const char* name : {"CompanyName", "CompanyAddress", "CompanyPhone"})
      DefineProperty(name,
                     [this, name](com::Args&) { return com::Variant(Text("General", name, "")); });
    DefineMethod("GLGetCheckBeforePost", [this](com::Args&) {
      // The GL defaults apply only when the key is absent: PeriodByMonth is then true, PeriodCount
      // 12, CurrentPeriod 1 and CurrentYear 0.
      return com::Variant(Number("GL", "CheckBeforePost", 0) != 0);
    });
    DefineMethod("GLGetPeriodByMonth", [this](com::Args&) {
      return com::Variant(Number("GL", "PeriodByMonth", 1) != 0);
    });
    DefineMethod("GLGetPeriodCount",
                 [this](com::Args&) { return com::Variant(Number("GL", "PeriodCount", 12)); });
    DefineMethod("GLGetCurrentYear",
                 [this](com::Args&) { return com::Variant(Number("GL", "CurrentYear", 0)); });
    DefineMethod("GLGetCurrentPeriod",
                 [this](com::Args&) { return com::Variant(Number("GL", "CurrentPeriod", 1)); });
    // Calendar months from the first of January; a period past the twelfth runs into the next year.
    DefineMethod("GLGetPeriodDate", [](com::Args& a) {
      // Periods below 1 count as 1; for year 2020 and period 14, period becomes 13, giving year
      // 2021, month 2, day 1.
      int period = std::max(a[1].ToLong(), 1) - 1;
      return com::Variant::FromDate(a[0].ToLong() + period / 12, period % 12 + 1, 1);
    });
    DefineMethod("GLGetEarnAccount", [this](com::Args&) { return AccountText("EarnAccount"); });
    DefineMethod("GLGetEarnAssignAccount",
                 [this](com::Args&) { return AccountText("EarnAssignAccount"); });
    // g is captured by reference, which holds because kScGetters is a static array that outlives
    // every reader.
    for (const Getter& g : kScGetters) {
      DefineMethod(g.name, [this, &g](com::Args&) -> com::Variant {
        const std::string* v = Find("SC", g.key);
        // An absent key gives Empty for a date, False for a flag, and the row's missing value
        // otherwise, so ScGetOverDueNum answers -1 and every other number, decimal and account 0.
        if (!v) {
          if (g.kind == Kind::Date) return com::Variant();
          return g.kind == Kind::Flag ? com::Variant(false) : com::Variant(g.missing);
        }
        if (g.kind == Kind::Date) {
          // Text that is no date comes back as it is stored.
          com::Variant date = StoredDate(*v);
          return date.IsEmpty() ? com::Variant(*v) : date;
        }
        // Every kind but Date parses the text with Val first; a flag is true for any nonzero
        // value, so "2" reads as True.
        double d = com::Val(com::Variant(*v));
        switch (g.kind) {
          case Kind::Flag:
            return com::Variant(d != 0);
          case Kind::Decimal:
            return com::Variant(d);
          default:
            return com::Variant(com::FixLong(d));
        }
      });
    }
  }

 private:
  ~ProfileReader() override = default;

  void Refresh() {
    auto rows = Suite::Get().db().Query("SELECT FCategory, FKey, FValue FROM t_SystemProfile", {},
                                        "HXCGL.SystemProfile");
    // The whole snapshot is replaced, so rows deleted from the table vanish from the reader too.
    // The \x1f byte joins category and key so that ("A","BC") and ("AB","C") stay distinct; NULL
    // values are kept as empty strings.
    entries_.clear();
    for (auto& r : rows.rows)
      entries_[Lower(r[0].ToString()) + "\x1f" + Lower(r[1].ToString())] =
          r[2].IsNull() ? std::string() : r[2].ToString();
  }
  const std::string* Find(const std::string& category, const std::string& key) const {
    // The pointer returned points into entries_ and stays valid only until the next Refresh clears
    // the map.
    auto it = entries_.find(Lower(category) + "\x1f" + Lower(key));
    return it == entries_.end() ? nullptr : &it->second;
  }
  std::string Text(const std::string& category, const std::string& key,
                   const std::string& def) const {
    const std::string* v = Find(category, key);
    return v ? *v : def;
  }
  int Number(const std::string& category, const std::string& key, int def) const {
    const std::string* v = Find(category, key);
    // The default is used only when the key is absent; stored text that Val reads as 0 gives 0,
    // not the default.
    return v ? com::FixLong(com::Val(com::Variant(*v))) : def;
  }
  // An id when the stored text is a number, else the text (a list of account numbers).
  com::Variant AccountText(const std::string& key) const {
    // The default "0" is numeric, so an absent key answers the number 0 rather than text.
    com::Variant v(Text("GL", key, "0"));
    return v.IsNumeric() ? com::Variant(v.ToLong()) : v;
  }

  // Snapshot of t_SystemProfile keyed by lower(category), \x1f, lower(key); only Refresh writes
  // it.
  std::map<std::string, std::string> entries_;
};

class ProfileWriter final : public com::AutoObject {
 public:
  ProfileWriter() : AutoObject("Systemprofile") {
    DefineMethod("SetProfile", [](com::Args& a) {
      Suite& s = Suite::Get();
      // Arguments 1 to 3 are category, key and value; argument 0 is neither traced nor stored.
      s.Trace("SetProfile", {a[1], a[2], a[3]});
      // The upsert relies on the NOCASE primary key, so writing "gl"/"periodcount" replaces the
      // value of a stored "GL"/"PeriodCount" row and keeps that row's stored case; every value is
      // stored as its ToString text.
      s.db().Exec(
          "INSERT INTO t_SystemProfile (FCategory, FKey, FValue) VALUES (?1, ?2, ?3) "
          "ON CONFLICT (FCategory, FKey) DO UPDATE SET FValue = excluded.FValue",
          {a[1].ToString(), a[2].ToString(), a[3].ToString()}, "HXSBase.Systemprofile");
      return com::Variant();
    });
  }

 private:
  ~ProfileWriter() override = default;
};

}  // namespace

// Each call makes a new object, so each reader loads a snapshot of its own.
com::Ptr<com::Dispatch> MakeProfileReader() { return com::MakePtr<ProfileReader>(); }
com::Ptr<com::Dispatch> MakeProfileWriter() { return com::MakePtr<ProfileWriter>(); }

}  // namespace suite
