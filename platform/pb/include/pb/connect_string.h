#pragma once
// ODBC connection strings: `KEY=VALUE;...`, a value in braces may hold `;` (and `}}` for `}`).
// The transaction object reads one out of dbparm (ConnectString='...'); hosts check one before
// they pass it on.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pb {

class ConnectString {
 public:
  // Nothing when the text is no connection string (an unclosed brace, a pair without `=`).
  static std::optional<ConnectString> parse(const std::string& text);

  // Keys compare without regard to case, as drivers do.
  std::optional<std::string> get(const std::string& key) const;
  bool has(const std::string& key) const { return get(key).has_value(); }
  // Replaces the value of a key, or adds the pair at the end.
  void set(const std::string& key, const std::string& value);
  void erase(const std::string& key);
  // Whether it holds a password (PWD or Password), which must never travel on a command line.
  bool has_password() const { return has("PWD") || has("Password"); }
  std::string to_string() const;

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

// The value of ConnectString='...' in a transaction object's dbparm ("" when there is none).
std::string dbparm_connect_string(const std::string& dbparm);

}  // namespace pb
