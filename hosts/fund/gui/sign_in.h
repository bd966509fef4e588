#pragma once
// Signing in on screen: the operator picks a region of the region table and gives a rights string
// and a name; the host fills the globals the windows read and the main window's two labels.
#include <optional>
#include <string>
#include <vector>

namespace fundhost::gui {

// The application's folder, in the platform's form: gs_appdir after signing in.
inline constexpr const char* kAppDir = "C:\\禾丰";

struct Region {
  std::string code, name;
};

struct Credentials {
  std::string region;
  std::string rights;
  std::string operator_name;
};

// Every region of s_qybm, by code.
std::vector<Region> regions();
// Fills gs_userqybm and gs_userqymc (and their sign-in copies), gs_usergrant, gs_username,
// gs_kjqj (the region's current period, empty before its books are enabled), gs_pzxhbmgz (its
// voucher-numbering setting) and, when empty, gs_appdir (kAppDir, made with its tmp folder).
// Returns the message to show when the form cannot be accepted; nothing is changed then.
std::optional<std::string> sign_in(const Credentials& credentials);
// The main window's labels, as the region change writes them.
std::string period_label(const std::string& period);
std::string region_label(const std::string& region_name);

}  // namespace fundhost::gui
