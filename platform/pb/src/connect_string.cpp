/*
 * Parses and writes connection strings made of key=value pairs separated by semicolons, keeping
 * the pairs in order and comparing keys without regard to case. It also extracts the quoted
 * connection string from a dbparm text. parse() stores each pair through set(), so a repeated key
 * keeps its first position and its last value. to_string() wraps values in braces when they hold a
 * semicolon, a brace or edge whitespace, so those values read back unchanged.
 */
#include "pb/connect_string.h"

#include <strings.h>

namespace pb {

namespace {

std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

std::optional<ConnectString> ConnectString::parse(const std::string& text) {
  ConnectString cs;
  size_t i = 0;
  while (i < text.size()) {
    size_t eq = text.find('=', i);
    size_t semi = text.find(';', i);
    // A semicolon before any "=" closes an empty segment, which may hold only whitespace:
    // "a=1;;b=2" is accepted, but "x;a=1" is refused.
    if (semi != std::string::npos && (eq == std::string::npos || semi < eq)) {
      if (!trimmed(text.substr(i, semi - i)).empty()) return std::nullopt;  // a pair without `=`
      i = semi + 1;
      continue;
    }
    if (eq == std::string::npos) {
      if (!trimmed(text.substr(i)).empty()) return std::nullopt;
      break;
    }
    std::string key = trimmed(text.substr(i, eq - i));
    if (key.empty()) return std::nullopt;
    i = eq + 1;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string value;
    if (i < text.size() && text[i] == '{') {
      for (++i;; ++i) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '}') {
          // Inside braces a doubled "}}" is a literal brace: "{a}}b}" gives the value a}b.
          if (i + 1 < text.size() && text[i + 1] == '}') {
            value += '}';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        value += text[i];
      }
      size_t end = text.find(';', i);
      // After the closing brace only whitespace may come before the next semicolon or the end of
      // the text.
      if (!trimmed(text.substr(i, end == std::string::npos ? std::string::npos : end - i)).empty())
        return std::nullopt;
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      size_t end = text.find(';', i);
      value = trimmed(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? text.size() : end + 1;
    }
    cs.set(key, value);
  }
  return cs;
}

std::optional<std::string> ConnectString::get(const std::string& key) const {
  for (const auto& [k, v] : pairs_)
    if (strcasecmp(k.c_str(), key.c_str()) == 0) return v;
  return std::nullopt;
}

void ConnectString::set(const std::string& key, const std::string& value) {
  for (auto& [k, v] : pairs_) {
    if (strcasecmp(k.c_str(), key.c_str()) == 0) {
      v = value;
      return;
    }
  }
  pairs_.emplace_back(key, value);
}

void ConnectString::erase(const std::string& key) {
  std::erase_if(pairs_,
                [&](const auto& pair) { return strcasecmp(pair.first.c_str(), key.c_str()) == 0; });
}

std::string ConnectString::to_string() const {
  std::string out;
  for (const auto& [k, v] : pairs_) {
    out += k + "=";
    if (v.find_first_of(";{}") != std::string::npos || v != trimmed(v)) {
      out += '{';
      for (char c : v) out += c == '}' ? std::string("}}") : std::string(1, c);
      out += '}';
    } else {
      out += v;
    }
    out += ';';
  }
  return out;
}

std::string dbparm_connect_string(const std::string& dbparm) {
  static const std::string key = "connectstring=";
  std::string lower;
  // Only ASCII letters are lowered, one character for one, so a position found in `lower` is the
  // same position in dbparm.
  for (char c : dbparm) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  size_t at = lower.find(key);
  if (at == std::string::npos) return "";
  size_t i = at + key.size();
  // The value must be quoted with ' or ", and it ends at the next identical quote with no
  // escaping: ConnectString='DSN=x' gives DSN=x. Any other form gives "".
  if (i >= dbparm.size() || (dbparm[i] != '\'' && dbparm[i] != '"')) return "";
  char quote = dbparm[i];
  size_t end = dbparm.find(quote, i + 1);
  if (end == std::string::npos) return "";
  return dbparm.substr(i + 1, end - i - 1);
}

}  // namespace pb
