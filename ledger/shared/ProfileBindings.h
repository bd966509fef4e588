#pragma once
// Every system-profile entry the system-parameters dialog shows: its category and key, the
// control or options bound to it, how it is encoded, and how it is read. Each build has its own
// table, in its save order; the load and the save walk it.
#include <string>
#include <vector>

namespace ledger {

struct ProfileBinding {
  enum class Kind {
    Company,          // "General" text, compared with the reader's property of the same name
    Flag,             // check box; "1" on, "0" off, any stored number other than 0 is on
    DirectFlag,       // check box takes the stored number (2 greyed); "1" or "0" written
    CheckBeforePost,  // flag read through GLGetCheckBeforePost; the opposite state is written
    Choice,           // option of the stored index; the first selected index is written
    YtdBudType,       // choice of two written only as "0" or "1"
    Number,           // whole-number box, passed as a 32-bit integer
    Account,          // text box showing the account number, the id kept in its tag
    Percentage,       // decimal box, compared as a number, written as its text
    OverDueNum,       // text box of days, compared with default "-1"
    CenterName,       // text box, default the translated "结算中心", written trimmed
    UsePlan,          // check box; stored "0" unchecked, anything else checked
    PlanRated,        // optNoCheck, optWarn, optStop; stored "2" stop, "1" warn, else no check
    PlanByBill,       // optByVch "0", optByBill "1"; anything but "0" is by bill
    PlanByCurrency,   // optByCurr "0", optByConvert "1"; only "1" is converted
    PlanCourse,       // IntTextCourse days with optCust, or "-1" with optNotLimit
    OptionFlag,       // flag shown by two options, the first on; "1" or "0" written
    Date,             // date picker; compared with the getter's date, written as yyyy-mm-dd
    Text,             // text box of at most `max` characters, written trimmed
  };

  // Read and written only in the settlement centre (sub-system "JS").
  static constexpr unsigned kSettlementCentre = 1;
  // Written by every save, changed or not.
  static constexpr unsigned kAlwaysWritten = 2;
  // Passed to SetProfile as a 32-bit integer rather than text.
  static constexpr unsigned kPassedAsNumber = 4;
  // In institution accounting a text of account numbers, shown and written as stored.
  static constexpr unsigned kInstitutionText = 8;
  // The group may control the entry: a change is refused while its level says so.
  static constexpr unsigned kGroupControlled = 16;

  std::string category;
  std::string key;
  Kind kind;
  // The check box or box first; for choices the options in index order.
  std::vector<std::string> controls;
  // Reader operation the load uses; empty: GetSystemProfile (category, key, default).
  std::string getter;
  std::string default_value = "0";
  unsigned flags = 0;
  int min = 0, max = 0;  // whole-number boxes; max is a text box's length
  // An edition fixes the option when SpecItem (section, key) answers 0 or more.
  std::string spec_section, spec_key;
};

// The table of this build (its Edition's).
const std::vector<ProfileBinding>& ProfileBindings();

// "Name(0)", "Name(1)", ...: the options of a control array.
std::vector<std::string> OptionArray(const std::string& name, int count);

// Rows the builds' tables share the shape of.
namespace rows {
ProfileBinding Company(const char* key, const char* control);
ProfileBinding GlFlag(const char* key, const char* control);
ProfileBinding GlDirect(const char* key, const char* control);
ProfileBinding GlNumber(const char* key, const char* control, int min, int max);
ProfileBinding Choice(const char* category, const char* key, std::vector<std::string> options,
                      const char* getter = "", unsigned flags = 0);
// Settlement-centre entries, read through their getter.
ProfileBinding ScFlag(const char* key, const char* control, const char* getter);
ProfileBinding ScAccount(const char* key, const char* control, const char* getter);
ProfileBinding ScNumber(const char* key, const char* control, const char* getter);
// Three options of the control array `options`.
ProfileBinding ScChoice(const char* key, const char* options, const char* getter);
}  // namespace rows

// The builds' tables, each linked only into its own build.
const std::vector<ProfileBinding>& FullProfileBindings();
const std::vector<ProfileBinding>& OlderProfileBindings();

}  // namespace ledger
