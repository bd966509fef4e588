/*
 * Builds the adjusting-period dialog with OK and Cancel buttons that both just unload it. On load
 * it applies the session font and replaces the title and each control's caption with its resource
 * text.
 */
#include "frmAdjustPeriodSet.h"

#include "MMTS.h"
#include "com/forms/buttons.h"

namespace ledger {

frmAdjustPeriodSet::frmAdjustPeriodSet() : Form("frmAdjustPeriodSet") {
  set_title("调整期间管理");
  set_rect({0, 0, 8085, 5850});
  auto* ok = Add<com::CommandButton>("cmdOK");
  ok->set_text("确定");
  ok->set_default(true);
  ok->on_click = [this] { Unload(); };
  auto* cancel = Add<com::CommandButton>("cmdCancel");
  cancel->set_text("取消");
  cancel->set_cancel(true);
  cancel->on_click = [this] { Unload(); };
  on_load = [this] {
    MMTS::SetFormFont(*this);
    set_title(MMTS::ResText(title()));
    for (const auto& c : controls()) c->set_text(MMTS::ResText(c->text()));
  };
}

}  // namespace ledger
