#pragma once
// The windows speak Simplified Chinese, so Qt's own texts must too (standard buttons, the file
// dialog, the calendar's month and day names), whatever the machine's locale.

namespace ui::qt {

// Sets the default locale to Simplified Chinese and installs Qt's translations for it once; call
// after the application object exists. False when Qt's translations are not installed (its texts
// then stay English).
bool use_simplified_chinese();

}  // namespace ui::qt
