/*
 * Carries out the script command that seeds adjusting-period data, dispatching on the word after
 * the command name. The table forms check their arguments, parse numbers through hostscript and
 * write one row into a t_AdjustPeriod table family. They use ON CONFLICT updates or INSERT OR
 * IGNORE, so repeating a command overwrites or keeps the row rather than duplicating it. The fail
 * form instead edits the suite's periodic_failures map, keyed by the lower-cased operation name.
 * Any malformed call throws ScriptError carrying the expected usage.
 */
#include "adjust_seed.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "database.h"
#include "hostscript/numbers.h"
#include "hostscript/script.h"
#include "suite.h"

namespace ledgerhost {
namespace {

using hostscript::Args;
using hostscript::ScriptError;

int number(const std::string& s) {
  return static_cast<int>(hostscript::integer_argument(s, INT_MIN, INT_MAX));
}

// The counts leave out a[0] and a[1], the command and its sub-command: need(a, 2, 3, ...) accepts
// 4 or 5 arguments in all.
void need(const Args& a, std::size_t min, std::size_t max, const char* usage) {
  if (a.size() < min + 2 || a.size() > max + 2) throw ScriptError(std::string("adjust ") + usage);
}

// The operations of the two adjusting-period servers, as the component calls them.
constexpr const char* kOperations[] = {"GetPeriodRS",
                                       "GetPeriodEntryRs",
                                       "CheckHaveUnPost",
                                       "CheckAdjustIsUsed",
                                       "CheckCanAddAdjustPeriod",
                                       "CheckCandelAdjustPeriod",
                                       "CheckCanEditAdjustPeriod",
                                       "SetAdjustVisible",
                                       "DeleteRow",
                                       "UpdateProfile",
                                       "UpdateVS"};

// Goes through unsigned char because std::tolower on a negative char is undefined.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void Fail(const Args& a) {
  if (a.size() < 4) throw ScriptError("adjust fail OPERATION false|error TEXT|none");
  // Lower-cased, so "getperiodrs" and "GetPeriodRS" name the same operation and are stored under
  // the same key.
  const std::string op = Lower(a[2]);
  if (std::none_of(std::begin(kOperations), std::end(kOperations),
                   [&](const char* known) { return Lower(known) == op; }))
    throw ScriptError("no adjusting-period operation " + a[2]);
  auto& failures = suite::Suite::Get().periodic_failures;
  // false and none take nothing more and error takes exactly one text; any other shape falls
  // through to the usage error.
  if (a[3] == "false" && a.size() == 4) {
    // Stores {false, ""}; an error entry keeps its text as the second member.
    failures[op] = {false, ""};
  } else if (a[3] == "error" && a.size() == 5) {
    failures[op] = {true, a[4]};
  } else if (a[3] == "none" && a.size() == 4) {
    failures.erase(op);
  } else {
    throw ScriptError("adjust fail OPERATION false|error TEXT|none");
  }
}

}  // namespace

const char* const kAdjustArguments =
    "define N NAME [DESC] | status YEAR N open|closed | unposted YEAR N | used [N] CODE | "
    "may add|delete|edit yes|no | fail OPERATION false|error TEXT|none";

void AdjustSeed(const Args& a) {
  const suite::Database& db = suite::Suite::Get().db();
  const std::string& what = a[1];
  if (what == "define") {
    need(a, 2, 3, "define N NAME [DESC]");
    // DESC is optional; without it the description is stored as an empty text.
    db.Exec(
        "INSERT INTO t_AdjustPeriod (FNumber, FName, FDescription) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (FNumber) DO UPDATE SET FName = excluded.FName, FDescription = "
        "excluded.FDescription",
        {number(a[2]), a[3], a.size() > 4 ? a[4] : std::string()});
  } else if (what == "status") {
    need(a, 3, 3, "status YEAR N open|closed");
    if (a[4] != "open" && a[4] != "closed") throw ScriptError("adjust status YEAR N open|closed");
    // open is stored as 1 and closed as 0, in one row per year and number.
    db.Exec(
        "INSERT INTO t_AdjustPeriodStatus (FYear, FNumber, FOpenStatus) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (FYear, FNumber) DO UPDATE SET FOpenStatus = excluded.FOpenStatus",
        {number(a[2]), number(a[3]), a[4] == "open" ? 1 : 0});
  } else if (what == "unposted") {
    need(a, 2, 2, "unposted YEAR N");
    // A repeated year and number is ignored, leaving the one row.
    db.Exec("INSERT OR IGNORE INTO t_AdjustPeriodUnposted (FYear, FNumber) VALUES (?1, ?2)",
            {number(a[2]), number(a[3])});
  } else if (what == "used") {
    // Takes 3 or 4 arguments: with 4, a[2] is the period and a[3] the code; with 3, a.back() is
    // the code.
    need(a, 1, 2, "used [N] CODE");
    // Without N: the answer for the account set as a whole, kept under number 0.
    const int period = a.size() == 4 ? number(a[2]) : 0;
    const int code = number(a.back());
    if (code < 0 || code > 3) throw ScriptError("adjust used takes a code from 0 to 3");
    // Period numbers must be positive, so they never collide with the account-set-wide row kept
    // under 0.
    if (a.size() == 4 && period < 1) throw ScriptError("adjust used takes a period number above 0");
    db.Exec(
        "INSERT INTO t_AdjustPeriodUse (FNumber, FCode) VALUES (?1, ?2) "
        "ON CONFLICT (FNumber) DO UPDATE SET FCode = excluded.FCode",
        {period, code});
  } else if (what == "may") {
    need(a, 2, 2, "may add|delete|edit yes|no");
    if ((a[2] != "add" && a[2] != "delete" && a[2] != "edit") || (a[3] != "yes" && a[3] != "no"))
      throw ScriptError("adjust may add|delete|edit yes|no");
    // One row per operation; yes stores 1 and no stores 0.
    db.Exec(
        "INSERT INTO t_AdjustPeriodRight (FOperation, FAllowed) VALUES (?1, ?2) "
        "ON CONFLICT (FOperation) DO UPDATE SET FAllowed = excluded.FAllowed",
        {a[2], a[3] == "yes" ? 1 : 0});
  } else if (what == "fail") {
    Fail(a);
  } else {
    throw ScriptError("adjust takes define, status, unposted, used, may or fail");
  }
}

}  // namespace ledgerhost
