/*
 * Reads a named policy from three stores in turn and starts from the caller's default. Each store
 * that holds the name overwrites the value found so far.
 */
#include "settings/policy.h"

#include "infzr2/error.h"
#include "module/infra.h"

namespace Gui::Settings {
namespace {

struct PolicyStore {
  const wchar_t* path;
  bool perUser;
};

// The order matters: the machine policy comes last and so wins. For example, 5 in the settings
// store and 7 in the user policy yield 7.
constexpr PolicyStore kStores[] = {
    {L"Vigil Suite ZR\\1.0\\settings", false},
    {L"policies\\NOVR\\fingerprint", true},
    {L"policies\\NOVR\\fingerprint", false},
};

}  // namespace

PolicyValue ReadPolicy(const BaseString& name, const PolicyValue& defaultValue) {
  PolicyValue value = defaultValue;
  for (const PolicyStore& store : kStores) {
    FacePtr<PersistentProperties> properties =
        finger::infra::OpenProperties(store.path, store.perUser);
    try {
      switch (properties->GetType(name)) {
        case PersistentProperties::kNumber:
          value = properties->GetNumber(name);
          break;
        case PersistentProperties::kString:
          value = properties->GetString(name);
          break;
        case PersistentProperties::kBinary:
          value = properties->GetBinary(name);
          break;
        case PersistentProperties::kHandle:
          value = properties->GetHandle(name);
          break;
        // Any other type tag leaves the value unchanged.
        default:
          break;
      }
    } catch (const Error&) {
      // Not in this store: the value found so far stands.
    }
  }
  return value;
}

std::uint32_t GetPolicyNumber(const BaseString& name, std::uint32_t defaultValue) {
  PolicyValue value = ReadPolicy(name, defaultValue);
  // A numeric default still fails here if a store holds something else under the name, such as a
  // string.
  if (const auto* number = std::get_if<std::uint32_t>(&value)) return *number;
  throw InternalError(L"policy '%s'-notnum", L"optdesk", {name});
}

}  // namespace Gui::Settings
