#include "BankLinkAddress.h"

#include "Text.h"

namespace ledger::BankLinkAddress {
namespace {

// Plain digits only: signs, points, exponents and blanks inside would pass a looser numeric test
// and reach the bank as an address it cannot use.
bool Digits(const std::string& s, std::size_t max) {
  if (s.empty() || s.size() > max) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::vector<std::string> IpProblems(const std::string& text) {
  const std::string ip = Trim(text);
  if (ip.empty()) return {};
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    std::size_t dot = ip.find('.', start);
    parts.push_back(ip.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() != 4) return {kIpFormat};
  std::vector<std::string> problems;
  for (const std::string& part : parts)
    if (!Digits(part, 3) || std::stoi(part) > 255) problems.push_back(kIpDigits);
  return problems;
}

std::string PortProblem(const std::string& text) {
  const std::string port = Trim(text);
  return port.empty() || Digits(port, 4) ? "" : kPortDigits;
}

}  // namespace ledger::BankLinkAddress
