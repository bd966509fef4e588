/*
 * Accepts activation-context calls without modelling contexts: creation always returns one shared
 * address, and activation only numbers cookies.
 */
#include "win32/actctx.h"

#include <atomic>

namespace win32 {
namespace {
std::atomic<ULONG_PTR> nextCookie{1};
int contextToken;
}  // namespace

HANDLE CreateActCtx(const ACTCTX& /*context*/) { return &contextToken; }
void ReleaseActCtx(HANDLE /*context*/) {}

BOOL ActivateActCtx(HANDLE /*context*/, ULONG_PTR* cookie) {
  // Cookies count up from 1, so none handed out is 0.
  if (cookie != nullptr) *cookie = nextCookie.fetch_add(1);
  return TRUE;
}

BOOL DeactivateActCtx(DWORD /*flags*/, ULONG_PTR /*cookie*/) { return TRUE; }

}  // namespace win32
