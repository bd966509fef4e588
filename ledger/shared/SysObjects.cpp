/*
 * Holds three general-ledger objects in one function-local static State. Each getter creates its
 * object on first use and returns the cached one afterwards, and ResetObjects empties all three at
 * once.
 */
#include "SysObjects.h"

#include "Strings.h"
#include "com/activation.h"

namespace ledger::SysObjects {
namespace {

struct State {
  com::Variant gl_data;
  com::Variant profile;
  com::Variant gl_view;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

com::Variant GetGLData() {
  State& s = state();
  if (s.gl_data.IsEmpty()) s.gl_data = com::CreateObject(Strings::kGLData);
  return s.gl_data;
}

com::Variant GetSystemProfileObject() {
  State& s = state();
  // The profile object is taken from GLData, so after a reset, asking for it creates GLData again
  // as well.
  if (s.profile.IsEmpty()) s.profile = com::Get(GetGLData(), "SystemProfile");
  return s.profile;
}

com::Variant GetGLView() {
  State& s = state();
  if (s.gl_view.IsEmpty()) s.gl_view = com::CreateObject(Strings::kGLView);
  return s.gl_view;
}

void ResetObjects() { state() = State{}; }

}  // namespace ledger::SysObjects
