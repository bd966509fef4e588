#pragma once
// The runtime's text helpers the component uses everywhere: Trim cuts spaces only, as the
// runtime's Trim does (tabs and line ends stay), and UCase folds ASCII letters only.
#include <string>

namespace ledger {

std::string Trim(const std::string& s);
std::string Upper(std::string s);

}  // namespace ledger
