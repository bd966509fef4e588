/*
 * Owns the process-wide Suite, made on the first Get and never destroyed. Reset reopens the
 * database, creates the schema only when t_SystemProfile is missing, and restores the session
 * seeds and counters, leaving the trace and account_lookup callbacks as they were. The file also
 * formats call arguments for the trace and registers each suite ProgID with a factory that builds
 * a fresh object on every CreateInstance. The constructor runs Reset on an in-memory store, so
 * db() is usable from the first Get.
 */
#include "suite.h"

#include <strings.h>

#include <cstdio>

#include "com/activation.h"
#include "com/dispatch.h"
#include "com/error.h"
#include "com/registration.h"
#include "database.h"
#include "objects.h"

namespace suite {
namespace {

// Reset splits this on ';' and runs one statement at a time, so no statement may contain a
// semicolon of its own.
constexpr const char* kSchema = R"(
CREATE TABLE t_SystemProfile (
  FCategory TEXT NOT NULL COLLATE NOCASE,
  FKey TEXT NOT NULL COLLATE NOCASE,
  FValue TEXT,
  FReadonly INTEGER NOT NULL DEFAULT 0,
  FLevel INTEGER,
  PRIMARY KEY (FCategory, FKey));
CREATE TABLE t_Account (
  FAccountID INTEGER PRIMARY KEY,
  FNumber TEXT NOT NULL UNIQUE,
  FName TEXT NOT NULL DEFAULT '',
  FLevel INTEGER NOT NULL DEFAULT 1,
  FGroupID INTEGER NOT NULL DEFAULT 0,
  FDetailID INTEGER NOT NULL DEFAULT 0);
CREATE TABLE t_TaskLock (
  FTaskID INTEGER PRIMARY KEY AUTOINCREMENT,
  FFuncCode TEXT NOT NULL,
  FUserName TEXT NOT NULL,
  FComputer TEXT,
  FMode INTEGER,
  FYear INTEGER,
  FPeriod INTEGER,
  FExtra TEXT);
CREATE TABLE t_AdjustPeriod (
  FNumber INTEGER PRIMARY KEY,
  FName TEXT NOT NULL DEFAULT '',
  FDescription TEXT NOT NULL DEFAULT '');
CREATE TABLE t_AdjustPeriodStatus (
  FYear INTEGER NOT NULL,
  FNumber INTEGER NOT NULL,
  FOpenStatus INTEGER NOT NULL DEFAULT 1,
  PRIMARY KEY (FYear, FNumber));
CREATE TABLE t_AdjustPeriodUse (
  FNumber INTEGER PRIMARY KEY,
  FCode INTEGER NOT NULL);
CREATE TABLE t_AdjustPeriodUnposted (
  FYear INTEGER NOT NULL,
  FNumber INTEGER NOT NULL,
  PRIMARY KEY (FYear, FNumber));
CREATE TABLE t_AdjustPeriodRight (
  FOperation TEXT PRIMARY KEY,
  FAllowed INTEGER NOT NULL);
)";

class FunctionFactory final : public com::ClassFactory {
 public:
  explicit FunctionFactory(com::Ptr<com::Dispatch> (*make)()) : make_(make) {}
  // Builds a new object through the stored function on each call and returns whatever its
  // QueryInterface for iid returns.
  com::HRESULT CreateInstance(const com::Guid& iid, void** out) override {
    return make_()->QueryInterface(iid, out);
  }

 private:
  ~FunctionFactory() override = default;
  com::Ptr<com::Dispatch> (*make_)();
};

struct SuiteClass {
  const char* progid;
  com::Ptr<com::Dispatch> (*make)();
};

// A class's CLSID comes from its position here, so inserting a row changes the CLSID of every row
// after it.
const SuiteClass kClasses[] = {
    {"ProcBag.ShareProps", MakeShareProps},
    {"HXCGLView.GLData", MakeGLData},
    {"HXCGLView.GLView", MakeGLView},
    {"HXCGL.SystemProfile", MakeProfileReader},
    {"HXSBase.Systemprofile", MakeProfileWriter},
    {"HXSBase.SecurityInfo", MakeSecurityInfo},
    {"HXSGLAccount.AccountInfo", MakeAccountInfo},
    {"HXSGLInitBal.InitializeBalance", MakeInitializeBalance},
    {"R7RESLOADER.Loader", MakeResourceLoader},
    {"LookKit.LookKitLoader", MakeLookKitLoader},
    {"R7LangInfo.LangInfo", MakeLangInfo},
    {"R7CHMResTool.ClsCHMHelp", MakeHelp},
    {"ZRCommon.UI", MakeUIObject},
    {"ZRCommon.Utility", MakeUtility},
    {"ZRCommon.Dictionary", MakeDictionary},
    {"HXSGLPeriodic.AdjustPeriodInfo", MakeAdjustPeriodInfo},
    {"HXSGLPeriodic.AdjustPeriodUpdate", MakeAdjustPeriodUpdate},
    {"ZRNAVGL.Application", MakeHostApplication},
};

}  // namespace

// Orders by section first, then key, both through strcasecmp, so ("GL","a") and ("gl","A") are one
// entry.
bool NoCaseLess::operator()(const std::pair<std::string, std::string>& a,
                            const std::pair<std::string, std::string>& b) const {
  if (int c = strcasecmp(a.first.c_str(), b.first.c_str())) return c < 0;
  return strcasecmp(a.second.c_str(), b.second.c_str()) < 0;
}

Suite::Suite() { Reset(); }

Suite& Suite::Get() {
  static Suite* suite = new Suite();  // lives as long as the process
  return *suite;
}

void Suite::Reset(const std::string& path) {
  // The old database is deleted before the new one opens; a file store that already holds
  // t_SystemProfile keeps its tables and rows as they are.
  delete db_;
  db_ = nullptr;
  db_ = new Database(path);
  if (db_->Query("SELECT name FROM sqlite_master WHERE name = 't_SystemProfile'").rows.empty()) {
    std::string schema = kSchema;
    std::size_t start = 0;
    while (start < schema.size()) {
      std::size_t end = schema.find(';', start);
      // Text after the last semicolon is never run; in kSchema it is only the trailing newline.
      if (end == std::string::npos) break;
      db_->Exec(schema.substr(start, end - start + 1));
      start = end + 1;
    }
  }
  // These values match the in-class initializers in suite.h, so a session after Reset starts like
  // a new one.
  user = "manager";
  language = "CHS";
  administrator = true;
  rights = 0xFFFFFFFF;
  spec_items.clear();
  translations.clear();
  lookup_picks.clear();
  init_balance_answers.clear();
  currency_number = "RMB";
  currency_name = "人民币";
  shared_properties.clear();
  periodic_failures.clear();
  settings.clear();
  loaders_created = 0;
  gl_refreshes = 0;
  gl_refreshes_true = 0;
}

void Suite::Trace(const std::string& name, const std::vector<com::Variant>& args) const {
  // Without a trace callback no argument is formatted at all.
  if (!trace) return;
  std::string line = "call " + name;
  for (const auto& a : args) line += " " + FormatArg(a);
  trace(line);
}

std::string FormatArg(const com::Variant& v) {
  switch (v.type()) {
    case com::VarType::Empty:
      return "Empty";
    case com::VarType::Null:
      return "Null";
    case com::VarType::Object: {
      if (v.IsNothing()) return "Nothing";
      // Only an object whose TypeName is Dictionary is expanded: keys 1 to Count are read in turn
      // and each value formatted recursively, so nested dictionaries show as nested braces.
      if (v.ToObject()->TypeName() != "Dictionary") return "<" + v.ToObject()->TypeName() + ">";
      std::string out = "{";
      const int count = com::Get(v, "Count").ToLong();
      for (int i = 1; i <= count; ++i) {
        com::Variant key = com::Call(v, "Key", i);
        out += (i > 1 ? " " : "") + key.ToString() + "=" + FormatArg(com::Get(v, "Item", key));
      }
      return out + "}";
    }
    case com::VarType::Error:
      // An Error value that is not Missing shows only as Error, without its code.
      return v.IsMissing() ? "Missing" : "Error";
    case com::VarType::String: {
      std::string out = "\"";
      for (char c : v.ToString()) {
        // For example, the text a"b shows as "a\"b", and a newline becomes the two characters \n.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
          out += "\\n";
          continue;
        }
        out += c;
      }
      return out + "\"";
    }
    default:
      return v.ToString();
  }
}

void RegisterSuiteClasses() {
  int n = 0;
  for (const auto& c : kClasses) {
    char text[64];
    // The last 12 hex digits are the 1-based row number, so the first class gets ...000000000001
    // and the eighteenth ...000000000012.
    std::snprintf(text, sizeof text, "{5A1E0000-0000-4000-8000-%012X}", ++n);
    com::Guid clsid = com::MakeGuid(text);
    com::RegisterClass({clsid, c.progid, c.progid, {}, "Apartment", {}, ""});
    com::CoRegisterClassObject(clsid, com::MakePtr<FunctionFactory>(c.make));
  }
}

}  // namespace suite
