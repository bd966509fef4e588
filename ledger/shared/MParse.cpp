/*
 * Reads the session property string, a run of "key=value;" pairs whose values may be wrapped in
 * braces so they can hold semicolons. GetPropsString fetches the text stored for this process,
 * FindPropValue scans a given text for one key, and GetPropValue chains the two. ParseProps
 * instead splits the whole text into a process-wide table keyed by upper-cased key. It clears that
 * table first; PropTable exposes the table and ResetState empties it.
 */
#include "MParse.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "MMTS.h"
#include "Strings.h"
#include "Text.h"
#include "com/activation.h"
#include "com/error.h"

namespace ledger::MParse {
namespace {

std::map<std::string, std::string>& table() {
  static std::map<std::string, std::string> t;
  return t;
}

// True when `key` sits at position `at`, compared ignoring case, and is followed at once by '='.
// The first test also refuses a key that would reach the end of the string. E.g. "DB" matches at 0
// in "db=x;" but not in "dbx=1;".
bool KeyAt(const std::string& s, std::size_t at, const std::string& key) {
  if (at + key.size() >= s.size() || s[at + key.size()] != '=') return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[at + i])) !=
        std::toupper(static_cast<unsigned char>(key[i])))
      return false;
  return true;
}

}  // namespace

std::string GetPropsString() {
  com::Variant bag = com::CreateObject(Strings::kShareProps);
  com::Variant props = com::Call(bag, "GetProperty", static_cast<int>(getpid()), "PropsString");
  return props.IsEmpty() || props.IsNull() ? std::string() : props.ToString();
}

std::string FindPropValue(const std::string& props, const std::string& key) {
  std::string s = props;
  // The added ';' lets the last pair's value be cut off at a ';' like every other pair.
  if (s.empty() || s.back() != ';') s += ';';
  // Walk pair by pair, so that a key is matched only at the start of a pair and never inside a
  // longer key or a braced value.
  std::size_t at = 0;
  while (at < s.size()) {
    while (at < s.size() && s[at] == ' ') ++at;
    if (!key.empty() && KeyAt(s, at, key)) {
      std::size_t start = at + key.size() + 1;
      return s.substr(start, s.find(';', start) - start);
    }
    std::size_t eq = s.find('=', at);
    std::size_t semi = s.find(';', at);
    if (eq == std::string::npos || semi < eq) {  // a pair without "="
      at = semi + 1;
      continue;
    }
    std::size_t value = s.find_first_not_of(' ', eq + 1);
    // A braced value ends at the first ';' after its '}', so semicolons inside the braces do not
    // split it. E.g. in "A={x;y};B=1;" the walk moves from A straight to B. An unclosed brace ends
    // the search with no match.
    if (value != std::string::npos && s[value] == '{') {
      std::size_t close = s.find('}', value);
      if (close == std::string::npos) return "";
      semi = s.find(';', close);
    } else {
      semi = s.find(';', eq);
    }
    if (semi == std::string::npos) return "";
    at = semi + 1;
  }
  return "";
}

std::string GetPropValue(const std::string& key) {
  std::string props = GetPropsString();
  if (props.empty()) {
    return com::Get(MMTS::GetLangInfo(), "CurrentLanguage").ToString();
  }
  return FindPropValue(props, key);
}

void ParseProps(const std::string& props) {
  auto& t = table();
  t.clear();
  std::string rest = props;
  for (;;) {
    std::string key;
    std::size_t eq = rest.find('=');
    if (eq == std::string::npos) {
      key = Trim(rest);
      rest.clear();
    } else {
      key = Trim(rest.substr(0, eq));
      rest = rest.substr(eq + 1);
    }
    rest = Trim(rest);
    std::string value;
    if (!rest.empty() && rest.front() == '{') {
      std::size_t close = rest.find('}', 1);
      value = rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      std::size_t semi = close == std::string::npos ? std::string::npos : rest.find(';', close);
      rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
    } else {
      std::size_t semi = rest.find(';');
      value = rest.substr(0, semi);
      rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
    }
    value = Trim(value);
    // An empty key ends the parse, which is how the loop stops once the text is used up. A
    // trailing ';' therefore adds no empty entry.
    if (key.empty()) return;
    // Keys are upper-cased before insertion, so "a=1;A=2" counts as a repeat. Entries added before
    // the repeat stay in the table.
    if (!t.emplace(Upper(key), value).second)
      throw com::ComError(457, com::StandardErrorText(457), "MParse.ParseProps");
  }
}

const std::map<std::string, std::string>& PropTable() { return table(); }

void ResetState() { table().clear(); }

}  // namespace ledger::MParse
