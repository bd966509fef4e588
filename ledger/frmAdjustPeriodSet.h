#pragma once
// The adjusting-period status dialog. Its year tree, period grid and buttons' work belong to the
// adjusting-period objects and are not built yet; it opens, takes the session's font and closes.
#include "com/forms/form.h"

namespace ledger {

class frmAdjustPeriodSet : public com::Form {
 public:
  frmAdjustPeriodSet();
};

}  // namespace ledger
