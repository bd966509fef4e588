#pragma once
// The modules the framework has loaded and the classes their factories offer.
#include <vector>

#include "infzr2/object.h"

namespace infzr2::detail {

// Asks each factory of each loaded module, in load order; empty when none knows the class.
FacePtr<BaseFace> CreateFromModules(const wchar_t* classId, const wchar_t* interfaceId);
std::vector<BaseString> FindImplementers(const BaseString& interfaceId);
FacePtr<BaseFace> CreateManager();

}  // namespace infzr2::detail
