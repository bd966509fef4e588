/*
 * Supplies the pieces the per-build profile binding tables are made of. OptionArray names the
 * members of a control array, and ProfileBindings hands out the table of the edition this build
 * links. The rows helpers fill in the fields that recurring kinds of entry share, so a build's
 * table lists only what differs.
 */
#include "ProfileBindings.h"

#include "Edition.h"

namespace ledger {

std::vector<std::string> OptionArray(const std::string& name, int count) {
  std::vector<std::string> names;
  // E.g. OptionArray("opt", 3) gives opt(0), opt(1), opt(2); a count of 0 or less gives an empty
  // list.
  for (int i = 0; i < count; ++i) names.push_back(name + "(" + std::to_string(i) + ")");
  return names;
}

const std::vector<ProfileBinding>& ProfileBindings() { return ThisEdition().profile_bindings(); }

namespace rows {
namespace {

using K = ProfileBinding::Kind;
constexpr unsigned kJS = ProfileBinding::kSettlementCentre;
constexpr unsigned kInt = ProfileBinding::kPassedAsNumber;

}  // namespace

ProfileBinding Company(const char* key, const char* control) {
  // Company rows have an empty default: the load and the save compare them with the reader's
  // property of the same name, not with a stored text.
  return {"General", key, K::Company, {control}, "", "", 0, 0, 0, "", ""};
}
ProfileBinding GlFlag(const char* key, const char* control) {
  return {"GL", key, K::Flag, {control}, "", "0", 0, 0, 0, "", ""};
}
ProfileBinding GlDirect(const char* key, const char* control) {
  return {"GL", key, K::DirectFlag, {control}, "", "0", 0, 0, 0, "", ""};
}
ProfileBinding GlNumber(const char* key, const char* control, int min, int max) {
  return {"GL", key, K::Number, {control}, "", "0", kInt, min, max, "", ""};
}
ProfileBinding Choice(const char* category, const char* key, std::vector<std::string> options,
                      const char* getter, unsigned flags) {
  return {category, key, K::Choice, std::move(options), getter, "0", flags, 0, 0, "", ""};
}
ProfileBinding ScFlag(const char* key, const char* control, const char* getter) {
  return {"SC", key, K::Flag, {control}, getter, "0", kJS, 0, 0, "", ""};
}
ProfileBinding ScAccount(const char* key, const char* control, const char* getter) {
  return {"SC", key, K::Account, {control}, getter, "0", kJS, 0, 0, "", ""};
}
ProfileBinding ScNumber(const char* key, const char* control, const char* getter) {
  // Settlement-centre numbers are limited to 0 through 99 and are passed as integers.
  return {"SC", key, K::Number, {control}, getter, "0", kJS | kInt, 0, 99, "", ""};
}
ProfileBinding ScChoice(const char* key, const char* options, const char* getter) {
  return Choice("SC", key, OptionArray(options, 3), getter, kJS);
}

}  // namespace rows
}  // namespace ledger
