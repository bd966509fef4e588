#pragma once
// The ledger suite's state in this process: its database (system profile, accounts, function
// locks), the session seeds a host sets up, and the trace of every call the component makes.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "com/variant.h"

struct sqlite3;

namespace suite {

class Database;

// How an adjusting-period operation fails when the host chose so: it answers False, or raises
// an error with this description.
struct PeriodicFailure {
  bool raise = false;
  std::string text;
};

// How the initial-balance object answers SetInitTransCheck: accept, or refuse with a
// SuccessFlag, or fail with an error.
struct InitBalanceAnswer {
  bool accept = true;
  int success_flag = 0;
  std::string error;  // not empty: raise this description
};

// Orders settings' section and key names as the registry does: without regard to case.
struct NoCaseLess {
  bool operator()(const std::pair<std::string, std::string>& a,
                  const std::pair<std::string, std::string>& b) const;
};

class Suite {
 public:
  static Suite& Get();
  // Drops all state and opens the store at path (":memory:" by default), creating its tables.
  void Reset(const std::string& path = ":memory:");
  Database& db() { return *db_; }

  // Every call of interest is printed through this, as "call NAME ARGS...".
  void Trace(const std::string& name, const std::vector<com::Variant>& args) const;
  std::function<void(const std::string& line)> trace;

  // Session seeds.
  std::string user = "manager";
  std::string language = "CHS";  // LangInfo's CurrentLanguage
  bool administrator = true;
  std::uint32_t rights = 0xFFFFFFFF;
  std::map<std::pair<std::string, std::string>, int> spec_items;  // lower-cased section, key
  std::map<std::string, std::map<std::string, std::string>> translations;  // language -> text
  std::deque<std::string> lookup_picks;                                    // "" cancels the look-up
  // A person picks the account instead (the look-up's text in, the number picked out, "" for
  // cancel); unset, the queued picks answer.
  std::function<std::string(const std::string& text)> account_lookup;
  std::deque<InitBalanceAnswer> init_balance_answers;
  std::string currency_number = "RMB";
  std::string currency_name = "人民币";
  std::map<std::pair<long, std::string>, com::Variant> shared_properties;
  std::map<std::string, PeriodicFailure> periodic_failures;  // lower-cased operation
  // The settings the utility object's GetSetting reads (section, key), kept in this process
  // rather than in any settings store of the machine.
  std::map<std::pair<std::string, std::string>, std::string, NoCaseLess> settings;

  // Counters the tests read.
  int loaders_created = 0;
  // GLData's Refresh calls, by argument: none, or True.
  int gl_refreshes = 0;
  int gl_refreshes_true = 0;

 private:
  Suite();
  Database* db_ = nullptr;
};

// Writes the suite's ProgIDs into the registry and serves their classes from this process.
void RegisterSuiteClasses();

// One argument as a transcript shows it: text quoted with \" and \\ escaped, numbers bare,
// True/False, Empty, Null, Nothing, a suite dictionary as {KEY=VALUE ...} (nested), <Object>.
std::string FormatArg(const com::Variant& v);

// The login object the host stores under "ZRLogin".
com::Ptr<com::Dispatch> MakeLoginObject();

}  // namespace suite
