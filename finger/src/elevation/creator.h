#pragma once
// SystemVista::Creator ("IID_Creator"): the elevator's creator. Its operation, CreateElevator,
// comes with the elevation code.
#include "infzr2/base.h"

namespace SystemVista {

class Creator : public BaseFace {
 protected:
  ~Creator() = default;
};

}  // namespace SystemVista
