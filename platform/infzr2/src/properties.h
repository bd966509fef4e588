/*
 * Opens registry-backed persistent properties under a path, per user or machine-wide.
 */
#pragma once
#include "infzr2/properties.h"

namespace infzr2::detail {

FacePtr<PersistentProperties> OpenProperties(const BaseString& path, bool perUser);

}  // namespace infzr2::detail
