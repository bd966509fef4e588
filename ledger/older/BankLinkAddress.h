#pragma once
// The bank link's address on the older build's business tab: what its IP and port boxes accept.
#include <string>
#include <vector>

namespace ledger::BankLinkAddress {

inline constexpr const char* kIpFormat = "IP地址的格式为XXX.XXX.XXX.XXX";
inline constexpr const char* kIpDigits = "每一IP段都必须是数字";
inline constexpr const char* kPortDigits = "端口必须是数字类型";

// The messages an IP text gives, in order: the format message when it has not four parts,
// otherwise the digits message once for each part that is not 1 to 3 digits of value 0 to 255.
// None for a blank text.
std::vector<std::string> IpProblems(const std::string& text);
// The port's message when the text is not blank and not 1 to 4 digits; empty otherwise.
std::string PortProblem(const std::string& text);

}  // namespace ledger::BankLinkAddress
