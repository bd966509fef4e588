#include "sqlite_dialect.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "pb/value.h"

namespace pb {
namespace {

// Length of the quoted text, identifier or comment starting at i, or 0 when none starts there.
size_t skipped(const std::string& s, size_t i) {
  const char c = s[i];
  if (c == '\'' || c == '"' || c == '`' || c == '[') {
    const char close = c == '[' ? ']' : c;
    size_t j = i + 1;
    while (j < s.size()) {
      if (s[j] == close) {
        if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
          j += 2;  // a doubled quote stands for itself
          continue;
        }
        return j + 1 - i;
      }
      ++j;
    }
    return s.size() - i;
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
    size_t end = s.find('\n', i);
    return (end == std::string::npos ? s.size() : end) - i;
  }
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
    size_t end = s.find("*/", i + 2);
    return (end == std::string::npos ? s.size() : end + 2) - i;
  }
  return 0;
}

bool identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool word_at(const std::string& s, size_t i, const char* word) {
  size_t n = std::strlen(word);
  if (i + n > s.size()) return false;
  for (size_t k = 0; k < n; ++k)
    if (std::toupper(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
  return (i == 0 || !identifier_char(s[i - 1])) &&
         (i + n == s.size() || !identifier_char(s[i + n]));
}

// "(p, s)" at i with s above 0: its length and the two numbers.
std::optional<size_t> places_at(const std::string& s, size_t i, std::string& p, std::string& sc) {
  size_t j = i;
  auto blanks = [&] {
    while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j]))) ++j;
  };
  auto digits = [&](std::string& out) {
    size_t from = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    out = s.substr(from, j - from);
    return !out.empty();
  };
  blanks();
  if (j >= s.size() || s[j++] != '(') return std::nullopt;
  blanks();
  if (!digits(p)) return std::nullopt;
  blanks();
  if (j >= s.size() || s[j++] != ',') return std::nullopt;
  blanks();
  if (!digits(sc)) return std::nullopt;
  blanks();
  if (j >= s.size() || s[j++] != ')') return std::nullopt;
  if (sc.find_first_not_of('0') == std::string::npos) return std::nullopt;
  return j - i;
}

// The first two words of a statement, upper case, comments skipped.
bool defines_columns(const std::string& s, size_t from, size_t to) {
  std::string words;
  for (size_t i = from; i < to && words.size() < 40;) {
    if (size_t n = skipped(s, i)) {
      if (s[i] != '-' && s[i] != '/') break;  // a quoted name comes after the keywords
      i += n;
    } else if (std::isalpha(static_cast<unsigned char>(s[i]))) {
      size_t j = i;
      while (j < to && identifier_char(s[j])) ++j;
      for (size_t k = i; k < j; ++k)
        words += static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
      words += ' ';
      i = j;
    } else if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
    } else {
      break;
    }
  }
  return words.rfind("CREATE TABLE ", 0) == 0 || words.rfind("CREATE TEMP TABLE ", 0) == 0 ||
         words.rfind("CREATE TEMPORARY TABLE ", 0) == 0 || words.rfind("ALTER TABLE ", 0) == 0;
}

// The words after which a minus sign starts a value instead of subtracting.
bool ends_with_keyword(const std::string& out, size_t end) {
  size_t from = end;
  while (from > 0 && identifier_char(out[from - 1])) --from;
  std::string word;
  for (size_t k = from; k < end; ++k)
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(out[k])));
  for (const char* keyword : {"SELECT", "WHERE", "AND", "OR", "NOT", "WHEN", "THEN", "ELSE",
                              "RETURN", "BETWEEN", "IS", "DEFAULT", "LIKE", "IN"})
    if (word == keyword) return true;
  return false;
}

// Length of the plain numeric literal at i (digits with or without a point, no exponent) whose
// value SQLite would keep as a binary fraction that does not come back as the same digits, or 0:
// more than 15 significant digits or 16 before the point (shown with an exponent), below 0.0001,
// or a whole number beyond 64 bits.
size_t inexact_literal_at(const std::string& s, size_t i) {
  if (i > 0 && (identifier_char(s[i - 1]) || s[i - 1] == '.')) return 0;
  size_t j = i;
  std::string whole;  // the digits before the point, leading zeros dropped
  int significant = 0, trailing_zeros = 0, zeros_after_point = 0;
  bool point = false;
  for (; j < s.size(); ++j) {
    const char c = s[j];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    if (significant == 0 && c == '0') {
      if (point) ++zeros_after_point;
      continue;
    }
    if (!point) whole += c;
    ++significant;
    trailing_zeros = c == '0' ? trailing_zeros + 1 : 0;
  }
  if (j == i || (j == i + 1 && point)) return 0;
  // An exponent, or no number at all.
  if (j < s.size() && (identifier_char(s[j]) || s[j] == '.')) return 0;
  if (!point) {
    const bool fits = whole.size() < 19 || (whole.size() == 19 && whole <= "9223372036854775807");
    return fits ? 0 : j - i;
  }
  const bool inexact = significant - trailing_zeros > 15 || whole.size() > 15 ||
                       (whole.empty() && significant > 0 && zeros_after_point >= 4);
  return inexact ? j - i : 0;
}

// The minus sign in front of a literal just written out, when it is a sign and not a
// subtraction: its position in `out`.
std::optional<size_t> sign_before(const std::string& out) {
  size_t end = out.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(out[end - 1]))) --end;
  if (end == 0 || out[end - 1] != '-') return std::nullopt;
  size_t minus = end - 1, before = minus;
  while (before > 0 && std::isspace(static_cast<unsigned char>(out[before - 1]))) --before;
  if (before == 0 || std::strchr("(,=<>!+-*/%|", out[before - 1]) || ends_with_keyword(out, before))
    return minus;
  return std::nullopt;
}

int compare_decimals(void*, int n1, const void* p1, int n2, const void* p2) {
  const std::string a(static_cast<const char*>(p1), n1), b(static_cast<const char*>(p2), n2);
  auto da = Decimal::parse_stored(a), db = Decimal::parse_stored(b);
  if (da && db) return *da < *db ? -1 : *db < *da ? 1 : 0;
  if (da || db) return da ? -1 : 1;
  int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return c != 0 ? c : (a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0);
}

}  // namespace

std::string to_sqlite(const std::string& sql) {
  std::string out;
  out.reserve(sql.size());
  size_t statement = 0;
  bool columns = defines_columns(sql, 0, sql.size());
  for (size_t i = 0; i < sql.size();) {
    if (size_t n = skipped(sql, i)) {
      out.append(sql, i, n);
      i += n;
      continue;
    }
    if (sql[i] == ';') {
      out += ';';
      statement = ++i;
      columns = defines_columns(sql, statement, sql.size());
      continue;
    }
    if (columns && (word_at(sql, i, "DECIMAL") || word_at(sql, i, "NUMERIC"))) {
      std::string p, s;
      if (auto n = places_at(sql, i + 7, p, s)) {
        out += "DECIMAL_TEXT(" + p + ", " + s + ") COLLATE DECIMAL";
        i += 7 + *n;
        continue;
      }
    }
    if (size_t n = inexact_literal_at(sql, i)) {
      // As text the digits stay whole in a decimal column and compare there by value; a number
      // column or arithmetic reads the text as the same number the literal was.
      std::string sign;
      if (auto minus = sign_before(out)) {
        out.erase(*minus);
        sign = "-";
      }
      out += "'" + sign + sql.substr(i, n) + "'";
      i += n;
      continue;
    }
    out += sql[i++];
  }
  return out;
}

void register_decimal_collation(sqlite3* db) {
  sqlite3_create_collation(db, "DECIMAL", SQLITE_UTF8, nullptr, compare_decimals);
}

}  // namespace pb
