/*
 * Splits a script line into words and writes values back in the quoted form that splitting reads.
 * tokenize separates words on spaces, tabs and carriage returns. It keeps a double-quoted run as
 * one word and, inside quotes, unescapes only \" and \\. quote escapes those two plus newline and
 * return. field prints name=value, bare for numbers and quoted otherwise.
 */
#include "hostscript/script.h"

#include <cctype>

namespace hostscript {

std::vector<std::string> tokenize(const std::string& line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string token;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash before any other character is kept, so a quoted a\nb yields the four
        // characters a, backslash, n, b.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        token += c;
      }
      if (!closed) throw ScriptError("unterminated quote");
    } else {
      // An unquoted word runs to the next blank, and any quote inside it is an ordinary character.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        token += line[i++];
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::string quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool is_number(const std::string& s) {
  if (s.empty()) return false;
  // A lone "-" or the empty string is no number; "-8" is, and "+5" is not.
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

std::string field(const std::string& name, const std::string& value) {
  // The value of a field named text is always quoted, so typed digits such as 500 read back as
  // text.
  return " " + name + "=" + (name != "text" && is_number(value) ? value : quote(value));
}

}  // namespace hostscript
