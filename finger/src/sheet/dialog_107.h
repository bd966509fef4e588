#pragma once
// Dialog 107, the General page, in each of the module's languages.
#include "win32/dialog.h"

namespace Gui::Settings {

inline constexpr win32::WORD kShowOnStartupCheckBox = 108;

// The template of this language; a language without one gets the English template.
const win32::DLGTEMPLATE& GeneralPageTemplate(win32::LANGID language);

}  // namespace Gui::Settings
