#pragma once
// SystemVista::ComElevatorImpl: starts a ComThread and waits until the elevated server has opened
// the endpoint, or could not; then names the endpoint (empty when it could not). Stopping the
// thread when the elevator goes lets the server go.
#include <span>

#include "elevation/creator.h"
#include "infzr2/mt.h"
#include "module/module_lock.h"
#include "object/face_impl.h"

namespace SystemVista {

class ComElevatorImpl final
    : public finger::FaceImpl<ComElevatorImpl, finger::ModuleLocker, ComElevator> {
 public:
  static std::span<finger::FaceEntry<ComElevatorImpl>> Faces();

  BaseString GetEndpointName() override { return name_; }

 private:
  using Base = finger::FaceImpl<ComElevatorImpl, finger::ModuleLocker, ComElevator>;
  friend Base;
  // An error is shown with ReportError; the elevator is made all the same, without a name.
  ComElevatorImpl(const BaseString& baseName, bool perSession);
  ~ComElevatorImpl() override;

  void Start();

  BaseString name_;
  FacePtr<Mt::Thread> thread_;
};

}  // namespace SystemVista
