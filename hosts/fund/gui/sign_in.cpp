/*
 * Lists regions and signs in against sqlca: sign_in checks the name and a digits-only rights
 * string, looks the region code up in s_qybm, reads its period and voucher-numbering setting,
 * commits, and only then writes the runtime globals. Each function that reads commits before
 * returning. period_label and region_label build the main window's two label texts.
 */
#include "sign_in.h"

#include <filesystem>

#include "pb/runtime.h"
#include "pb/strings.h"

namespace fundhost::gui {

std::vector<Region> regions() {
  std::vector<Region> result;
  for (const pb::Row& row : pb::sqlca().query("SELECT qybm, qymc FROM s_qybm ORDER BY qybm"))
    result.push_back({pb::trim(row.text(0)), pb::trim(row.text(1))});
  pb::sqlca().commit();
  return result;
}

std::optional<std::string> sign_in(const Credentials& c) {
  pb::Transaction& sqlca = pb::sqlca();
  // Code and name are trimmed, so " x " matches "x"; the rights string is not trimmed, so a space
  // in it is refused.
  const std::string code = pb::trim(c.region), name = pb::trim(c.operator_name);
  if (name.empty()) return "请输入操作员姓名";
  // An empty rights string passes this check.
  for (char ch : c.rights)
    if (ch < '0' || ch > '9') return "权限串只能由数字组成";
  // Every refusal returns before any global is written, so a refused form changes nothing.
  auto region = sqlca.select_into("SELECT qymc FROM s_qybm WHERE qybm = ?", {code});
  if (!region) {
    sqlca.commit();
    return "区域编码 " + code + " 不存在";
  }
  auto period = sqlca.select_into("SELECT RTRIM(kjqj) FROM a_jbcs WHERE qybm = ?", {code});
  auto numbering = sqlca.select_into(
      "SELECT RTRIM(csvalue) FROM s_optdesk WHERE qybm = ? AND csname = 'pzxhbmgz'", {code});
  sqlca.commit();

  pb::Runtime& rt = pb::Runtime::instance();
  const std::string region_name = pb::trim(region->text(0));
  rt.global("gs_userqybm") = code;
  rt.global("gs_userqymc") = region_name;
  rt.global("gs_userqybm_old") = code;
  rt.global("gs_userqymc_old") = region_name;
  rt.global("gs_usergrant") = c.rights;
  rt.global("gs_username") = name;
  // A missing a_jbcs row or a null value leaves the period empty.
  rt.global("gs_kjqj") = period && !period->is_null(0) ? period->text(0) : std::string();
  rt.global("gs_pzxhbmgz") =
      numbering && !numbering->is_null(0) ? numbering->text(0) : std::string();
  // Only the first sign-in sets the folder; later sign-ins keep whatever is already there.
  if (rt.global("gs_appdir").empty()) {
    // The application's folder on drive C, with the tmp folder the upgrade windows write into.
    rt.global("gs_appdir") = kAppDir;
    if (auto folder = pb::files().resolve(std::string(kAppDir) + "\\tmp")) {
      // The error_code overload means a folder that cannot be made does not stop the sign-in.
      std::error_code ec;
      std::filesystem::create_directories(*folder, ec);
    }
  }
  return std::nullopt;
}

std::string period_label(const std::string& period) {
  // The first four characters become the year and the next two the month; anything shorter than
  // six gives the bare prefix.
  if (period.size() < 6) return "期间：";
  return "期间：" + period.substr(0, 4) + "年" + period.substr(4, 2) + "月";
}

std::string region_label(const std::string& region_name) { return "区域：" + region_name; }

}  // namespace fundhost::gui
