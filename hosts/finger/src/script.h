#pragma once
// The scripted hosts' line grammar: blank-separated arguments, double quotes around an argument
// with blanks, \" and \\ inside quotes.
#include <stdexcept>
#include <string>
#include <vector>

namespace fingerhost {

struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws ScriptError for an unterminated quote.
std::vector<std::string> tokenize(const std::string& line);
// A value as output lines show it: in double quotes, with \\, \" and \n escaped.
std::string quote(const std::string& text);

}  // namespace fingerhost
