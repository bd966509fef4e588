#pragma once
// The process's kernel handles: each names one object of the stand-in until it is closed.
#include <memory>

#include "win32/actctx.h"

namespace win32::detail {

struct KernelObject {
  virtual ~KernelObject() = default;
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object behind an open handle, if it is of type T.
template <class T>
std::shared_ptr<T> ObjectOf(HANDLE handle);
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> ObjectOf(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

}  // namespace win32::detail
