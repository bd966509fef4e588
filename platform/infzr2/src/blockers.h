/*
 * Factories for the framework's blocker and message queue objects, and the call that signals a
 * session change.
 */
#pragma once
#include "infzr2/base.h"

namespace infzr2::detail {

FacePtr<BaseFace> CreateMultiBlocker();
FacePtr<BaseFace> CreateEventBlocker(bool autoReset);
FacePtr<BaseFace> CreateSessionChangeBlocker();
FacePtr<BaseFace> CreateMessageQueue();
void SignalSessionChange();

}  // namespace infzr2::detail
