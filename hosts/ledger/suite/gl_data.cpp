// The general-ledger data and view objects, accounts and the account-information server.
#include <optional>
#include <regex>

#include "com/error.h"
#include "com/recordset.h"
#include "database.h"
#include "objects.h"
#include "suite.h"

namespace suite {
namespace {

class Account final : public com::AutoObject {
 public:
  // Each getter holds its own copy of the row. Its columns follow FindAccount's SELECT: id,
  // number, name, level, group.
  explicit Account(const std::vector<com::Variant>& row) : AutoObject("Account") {
    const std::vector<com::Variant> r = row;
    DefineProperty("AccountID", [r](com::Args&) { return r[0]; });
    DefineProperty("Number", [r](com::Args&) { return r[1]; });
    DefineProperty("Name", [r](com::Args&) { return r[2]; });
    DefineProperty("Level", [r](com::Args&) { return r[3]; });
    DefineProperty("GroupID", [r](com::Args&) { return r[4]; });
  }

 private:
  ~Account() override = default;
};

class Currency final : public com::AutoObject {
 public:
  Currency() : AutoObject("Currency") {
    // The suite's values are read at each call, not when the Currency is made.
    DefineProperty("Number", [](com::Args&) { return com::Variant(Suite::Get().currency_number); });
    DefineProperty("Name", [](com::Args&) { return com::Variant(Suite::Get().currency_name); });
  }

 private:
  ~Currency() override = default;
};

class GLData final : public com::AutoObject {
 public:
  // Each GLData makes one profile reader, and SystemProfile hands out that same reader every time.
  GLData() : AutoObject("GLData"), profile_(MakeProfileReader()) {
    DefineMethod("Refresh", [this](com::Args& a) {
      // Refresh(True) is counted apart from Refresh with no argument or a false one. Both then
      // refresh the profile reader.
      ++(a.size() > 0 && a[0].ToBool() ? Suite::Get().gl_refreshes_true
                                       : Suite::Get().gl_refreshes);
      com::Call(profile_, "Refresh");
      return com::Variant();
    });
    DefineProperty("SystemProfile", [this](com::Args&) { return profile_; });
    DefineMethod("GetCurrency", [](com::Args&) { return com::Variant(com::MakePtr<Currency>()); });
    DefineMethod("GetAccount", [](com::Args& a) { return FindAccount(a[0]); });
    DefineMethod("GetAnyRecordset", [](com::Args& a) -> com::Variant {
      // The caller's own query text over the suite's tables, as the real object runs it.
      Rows rows = Suite::Get().db().Query(a[0].ToString(), {}, "HXCGLView.GLData");
      return com::Variant(com::MakePtr<com::Recordset>(rows.columns, rows.rows));
    });
  }

 private:
  ~GLData() override = default;
  com::Variant profile_;
};

class LookupResult final : public com::AutoObject {
 public:
  explicit LookupResult(com::Variant account) : AutoObject("LookupResult") {
    // ReturnOK is False when nothing was picked or the picked number is not in the chart.
    bool ok = !account.IsNothing();
    DefineProperty("ReturnOK", [ok](com::Args&) { return com::Variant(ok); });
    DefineProperty("ReturnObject", [account](com::Args&) { return account; });
  }

 private:
  ~LookupResult() override = default;
};

// The look-up picks the account a person chooses, or else the one the host queued (none when
// the queue says cancel).
class GLView final : public com::AutoObject {
 public:
  GLView() : AutoObject("GLView") {
    DefineMethod("AccountLookup", [](com::Args& a) {
      Suite& s = Suite::Get();
      s.Trace("AccountLookup", a.values());
      com::Variant picked = com::Variant::Nothing();
      std::string number;
      // A set account_lookup callback wins over the queue, and each call takes at most one queued
      // pick. An empty number picks nothing, so "cancel" can be queued as an empty entry.
      if (s.account_lookup) {
        number = s.account_lookup(a[0].ToString());
      } else if (!s.lookup_picks.empty()) {
        number = s.lookup_picks.front();
        s.lookup_picks.pop_front();
      }
      if (!number.empty()) picked = FindAccount(com::Variant(number));
      return com::Variant(com::MakePtr<LookupResult>(picked));
    });
  }

 private:
  ~GLView() override = default;
};

// The text a LIKE pattern matches when it holds no wildcard: %, _ and [ only in brackets, each
// standing for itself. nullopt for a pattern with a real wildcard.
std::optional<std::string> LikeLiteral(const std::string& pattern) {
  // Examples: "1001[_]2" gives "1001_2", "10[%]" gives "10%", and "10%" or a '[' not closed two
  // characters later gives nullopt.
  std::string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    bool wild = c == '%' || c == '_' || c == '[';
    if (!wild) {
      text += c;
    } else if (c == '[' && i + 2 < pattern.size() && pattern[i + 2] == ']' &&
               (pattern[i + 1] == '%' || pattern[i + 1] == '_' || pattern[i + 1] == '[')) {
      text += pattern[i + 1];
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return text;
}

// GetList understands the one filter the ledger sends: an account and the accounts below it.
class AccountInfo final : public com::AutoObject {
 public:
  AccountInfo() : AutoObject("AccountInfo") {
    DefineMethod("GetList", [](com::Args& a) -> com::Variant {
      // Matches the whole text, case-insensitively, for example: FNumber = '1001' Or FNumber Like
      // '1001.%'.
      static const std::regex filter(
          R"(FNumber = '((?:[^']|'')*)' Or FNumber Like '((?:[^']|'')*)\.%')", std::regex::icase);
      std::smatch m;
      std::string text = a[2].ToString();
      // Quotes doubled inside the literals stand for one quote.
      auto unquoted = [](const std::string& s) {
        return std::regex_replace(s, std::regex("''"), "'");
      };
      std::optional<std::string> prefix;
      // Text that does not match leaves m empty, so number is empty, prefix stays nullopt and the
      // call raises. The two literals must also agree: '1001' with Like '1002.%' is rejected.
      if (std::regex_match(text, m, filter)) prefix = LikeLiteral(unquoted(m[2].str()));
      std::string number = m.empty() ? std::string() : unquoted(m[1].str());
      if (!prefix || *prefix != number)
        throw com::ComError(5, "Unsupported account filter", "HXSGLAccount.AccountInfo");
      // A prefix test with substr, not LIKE, so '_' or '%' inside account numbers compare
      // literally. With number 1001, ?2 is "1001.", which selects 1001 and 1001.01 but not 10010.
      Rows rows = Suite::Get().db().Query(
          "SELECT FAccountID, FNumber, FDetailID FROM t_Account "
          "WHERE FNumber = ?1 OR substr(FNumber, 1, length(?2)) = ?2 ORDER BY FNumber",
          {number, number + "."}, "HXSGLAccount.AccountInfo");
      return com::Variant(com::MakePtr<com::Recordset>(rows.columns, rows.rows));
    });
  }

 private:
  ~AccountInfo() override = default;
};

}  // namespace

com::Variant FindAccount(const com::Variant& key) {
  // A text key searches by number and a key of any other type, such as a Long, by id. Only the
  // first matching row is used.
  const char* by = key.type() == com::VarType::String ? "FNumber = ?1" : "FAccountID = ?1";
  Rows rows = Suite::Get().db().Query(
      std::string("SELECT FAccountID, FNumber, FName, FLevel, FGroupID FROM t_Account WHERE ") + by,
      {key}, "HXCGLView.GLData");
  if (rows.rows.empty()) return com::Variant::Nothing();
  return com::Variant(com::MakePtr<Account>(rows.rows.front()));
}

com::Ptr<com::Dispatch> MakeGLData() { return com::MakePtr<GLData>(); }
com::Ptr<com::Dispatch> MakeGLView() { return com::MakePtr<GLView>(); }
com::Ptr<com::Dispatch> MakeAccountInfo() { return com::MakePtr<AccountInfo>(); }

}  // namespace suite
