#pragma once
// The scripted hosts' line grammar: blank-separated arguments, double quotes around an argument
// with blanks, \" and \\ inside quotes.
#include <stdexcept>
#include <string>
#include <vector>

namespace hostscript {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A question came and no answer will: the script ends here.
struct Unanswered {};

// Throws ScriptError for an unterminated quote.
std::vector<std::string> tokenize(const std::string& line);
// A value as output lines show it: in double quotes, with \\, \" and \n escaped.
std::string quote(const std::string& text);

// A whole number in decimal, optionally negative.
bool is_number(const std::string& text);
// " name=value" for a property line: numbers bare, other values (and any text) quoted.
std::string field(const std::string& name, const std::string& value);

}  // namespace hostscript
