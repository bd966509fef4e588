#pragma once
#include "infzr2/base.h"

namespace infzr2::detail {

// A proxy of `interfaceId` for a new `classId` object served at the local endpoint `endpoint`:
// its counted face of that interface. Raises as infzr2/endpoint.h says.
FacePtr<BaseFace> CreateLocalClient(const BaseString& endpoint, const BaseString& classId,
                                    const BaseString& interfaceId);

}  // namespace infzr2::detail
