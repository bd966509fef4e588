#pragma once
// Policies: values looked up in the settings store, then the user policy, then the machine
// policy; the last store that holds the name wins.
#include <cstdint>
#include <variant>

#include "infzr2/base.h"

namespace Gui::Settings {

// Tags by index: 0 empty, 1 number, 2 string, 3 binary, 4 object, 5 handle.
using PolicyValue = std::variant<std::monostate, std::uint32_t, BaseString, Binary,
                                 FacePtr<BaseFace>, std::uint64_t>;

PolicyValue ReadPolicy(const BaseString& name, const PolicyValue& defaultValue);
// Raises the internal error "policy '%s'-notnum" when the value found is not a number.
std::uint32_t GetPolicyNumber(const BaseString& name, std::uint32_t defaultValue);

}  // namespace Gui::Settings
