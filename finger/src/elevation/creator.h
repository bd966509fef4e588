#pragma once
// The elevator's interfaces: SystemVista::Creator ("IID_Creator") makes a ComElevator
// ("IID_ComElevator"), which starts the suite's elevated server and names the endpoint it opened.
#include "infzr2/base.h"

namespace SystemVista {

class ComElevator : public BaseFace {
 public:
  // Empty when the elevated server could not be started.
  virtual BaseString GetEndpointName() = 0;

 protected:
  ~ComElevator() = default;
};

class Creator : public BaseFace {
 public:
  // A new elevator for `baseName`, followed by "::%08X" with this process's session id when
  // `perSession` is set. Waits until the server has opened the endpoint or could not.
  virtual void CreateElevator(FacePtr<ComElevator>* out, const BaseString& baseName,
                              bool perSession) = 0;

 protected:
  ~Creator() = default;
};

}  // namespace SystemVista
