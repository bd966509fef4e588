#pragma once
#include "infzr2/base.h"

namespace infzr2::detail {

// "Object::Remote::CLIENT|(PROTOCOL|ENDPOINT)TARGET": a client of TARGET in another process, with
// the interface `interfaceId`; empty for other class ids.
FacePtr<BaseFace> CreateRemoteClient(const BaseString& classId, const wchar_t* interfaceId);
FacePtr<BaseFace> CreateCommonDialogs();

}  // namespace infzr2::detail
