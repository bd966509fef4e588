#pragma once
// The session property string: "key=value;" pairs, values optionally braced.
#include <map>
#include <string>

namespace ledger::MParse {

// The text the host stored for this process under "PropsString".
std::string GetPropsString();
// The value of Key, compared ignoring case, found only where a pair starts; "" when absent. An
// empty property string answers the suite's current language, whatever was asked.
std::string GetPropValue(const std::string& key);
// Builds the session-property table; a repeated key raises 457.
void ParseProps(const std::string& props);
// The table ParseProps built, keyed by upper-cased key.
const std::map<std::string, std::string>& PropTable();

// The search of GetPropValue over a given string.
std::string FindPropValue(const std::string& props, const std::string& key);

void ResetState();

}  // namespace ledger::MParse
