#include "win32/prsht.h"

#include <mutex>
#include <set>

namespace win32 {

struct PropSheetPageTag {
  PROPSHEETPAGE record;
};

namespace {
std::mutex pagesMutex;
std::set<HPROPSHEETPAGE> livePages;
}  // namespace

HPROPSHEETPAGE CreatePropertySheetPage(const PROPSHEETPAGE& page) {
  auto* handle = new PropSheetPageTag{page};
  std::lock_guard lock(pagesMutex);
  livePages.insert(handle);
  return handle;
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  {
    std::lock_guard lock(pagesMutex);
    if (livePages.erase(page) == 0) return FALSE;
  }
  if ((page->record.dwFlags & PSP_USECALLBACK) != 0 && page->record.pfnCallback != nullptr) {
    page->record.pfnCallback(nullptr, PSPCB_RELEASE, &page->record);
  }
  delete page;
  return TRUE;
}

const PROPSHEETPAGE* GetPropertySheetPage(HPROPSHEETPAGE page) {
  std::lock_guard lock(pagesMutex);
  return livePages.count(page) != 0 ? &page->record : nullptr;
}

}  // namespace win32
