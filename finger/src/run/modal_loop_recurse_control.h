#pragma once
// ModalLoopRecurseControl::Tls: one counter per modal run of the thread, kept as the thread
// property "TID_ModalLoopRecurseControl" while at least one run lasts. The sheet's message
// wrapper counts the messages being handled at the innermost level in the back counter, so a run
// knows whether one of its own handlers is still on the stack.
#include <deque>
#include <span>

#include "infzr2/mt.h"
#include "module/module_lock.h"
#include "object/face_impl.h"

namespace ModalLoopRecurseControl {

class Tls final : public finger::FaceImpl<Tls, finger::ModuleLocker, BaseFace> {
 public:
  static std::span<finger::FaceEntry<Tls>> Faces();

  std::deque<int>& Counters() { return counters_; }

 private:
  using Base = finger::FaceImpl<Tls, finger::ModuleLocker, BaseFace>;
  friend Base;
  Tls() = default;
  ~Tls() override = default;

  std::deque<int> counters_;
};

// The thread's object, or empty.
FacePtr<Tls> Find(Mt::CurrentThreadService& thread);
// Enters a modal level: pushes a counter 0 at the back of the thread's object (made and stored
// when absent) and answers it. The counter stays where it is while later levels come and go.
int* Enter(Mt::CurrentThreadService& thread);
// Leaves the innermost level; the property is emptied when the last level ends.
void Leave(Mt::CurrentThreadService& thread);

}  // namespace ModalLoopRecurseControl
