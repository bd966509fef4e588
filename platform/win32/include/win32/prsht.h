#pragma once
// Property-sheet pages as handles. A page made with PSP_USECALLBACK hears PSPCB_RELEASE when its
// handle is destroyed, which is how the one who made it learns that it is gone.
#include <string>

#include "win32/kernel.h"

namespace win32 {

struct PropSheetPageTag;
using HPROPSHEETPAGE = PropSheetPageTag*;

inline constexpr DWORD PSP_USECALLBACK = 0x00000080;
inline constexpr DWORD PSP_USETITLE = 0x00000008;
inline constexpr unsigned PSPCB_RELEASE = 1;
inline constexpr unsigned PSPCB_CREATE = 2;

struct PROPSHEETPAGE;
using LPFNPSPCALLBACK = unsigned (*)(void* window, unsigned message, PROPSHEETPAGE* page);

struct PROPSHEETPAGE {
  DWORD dwFlags = 0;
  std::string pszTitle;
  LPFNPSPCALLBACK pfnCallback = nullptr;
  std::intptr_t lParam = 0;
};

HPROPSHEETPAGE CreatePropertySheetPage(const PROPSHEETPAGE& page);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);
// The page's own record; nullptr for an unknown handle.
const PROPSHEETPAGE* GetPropertySheetPage(HPROPSHEETPAGE page);

}  // namespace win32
