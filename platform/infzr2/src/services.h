#pragma once
#include "infzr2/base.h"

namespace infzr2::detail {

// "Object::Remote::CLIENT|(PROTOCOL|ENDPOINT)TARGET": a client of TARGET in another process.
FacePtr<BaseFace> CreateRemoteClient(const BaseString& classId);
FacePtr<BaseFace> CreateCommonDialogs();

}  // namespace infzr2::detail
