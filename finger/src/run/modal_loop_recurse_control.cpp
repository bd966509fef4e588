/*
 * Keeps one deque of counters per thread, stored as a thread property. Enter creates it on demand
 * and pushes a level; Leave pops a level and drops the property with the last one.
 */
#include "run/modal_loop_recurse_control.h"

namespace ModalLoopRecurseControl {
namespace {

constexpr const wchar_t* kProperty = L"TID_ModalLoopRecurseControl";

}  // namespace

std::span<finger::FaceEntry<Tls>> Tls::Faces() {
  static finger::FaceEntry<Tls> faces[] = {
      {L"IID_BaseFace", &finger::AsFace<Tls, BaseFace>},
  };
  return faces;
}

FacePtr<Tls> Find(Mt::CurrentThreadService& thread) {
  // Only this module stores an object under this name.
  return FacePtr<Tls>(static_cast<Tls*>(thread.GetProperty(kProperty).detach()));
}

int* Enter(Mt::CurrentThreadService& thread) {
  FacePtr<Tls> tls = Find(thread);
  if (!tls) {
    thread.SetProperty(kProperty, FacePtr<BaseFace>(Tls::New()));
    tls = Find(thread);
  }
  tls->Counters().push_back(0);
  // Pushing or popping at a deque's ends leaves references to its other elements valid, so this
  // pointer survives nested levels.
  return &tls->Counters().back();
}

void Leave(Mt::CurrentThreadService& thread) {
  FacePtr<Tls> tls = Find(thread);
  if (!tls) return;
  tls->Counters().pop_back();
  if (tls->Counters().empty()) thread.SetProperty(kProperty, {});
}

}  // namespace ModalLoopRecurseControl
