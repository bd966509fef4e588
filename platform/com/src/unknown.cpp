/*
 * Base reference counting and interface query. QueryInterface answers only IUnknown, adding a
 * reference for the caller, and Release deletes the object when the count reaches zero.
 */
#include "com/unknown.h"

namespace com {

HRESULT Unknown::QueryInterface(const Guid& iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown) {
    AddRef();
    *out = this;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

std::uint32_t Unknown::Release() {
  std::uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

}  // namespace com
