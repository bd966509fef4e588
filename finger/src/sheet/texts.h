#pragma once
// The elevation button's text, in the module's language order (the caption is in nls/titles.h).
#include "nls/language.h"

namespace Gui::Settings {

inline constexpr finger::LocalizedText kElevationButtonText[] = {
    {0x0409, L"Edit..."},
    {0x0410, L"Modifica..."},
    {0x0411, L"編集..."},
    {0x0412, L"편집..."},
    {0x0804, L"编辑..."},
    {0x0407, L"Bearbeiten..."},
    {0x0C0A, L"Editar..."},
    {0x040C, L"Modifier..."},
    {0x0404, L"編輯..."},
    {0x0406, L"Rediger ..."},
    {0x040B, L"Muokkaa..."},
    {0x0414, L"Rediger ..."},
    {0x0416, L"Editar..."},
    {0x041D, L"Redigera..."},
    {0x0413, L"Bewerken..."},
    {0x0816, L"Editar..."},
    {0, nullptr},
};

}  // namespace Gui::Settings
