#pragma once
// Keys as the host's key event sees them: Windows virtual-key codes and the flags 1 (Shift) and
// 2 (Ctrl).
#include <QKeyEvent>

namespace ui::qt {

// 0 for a key the host has no code for.
int host_key_code(const QKeyEvent& event);
int host_key_flags(const QKeyEvent& event);

}  // namespace ui::qt
