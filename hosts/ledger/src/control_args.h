#pragma once
// What the host's commands check before acting on a control of the open dialog.
#include <climits>
#include <string>

#include "com/forms/control.h"
#include "hostscript/numbers.h"
#include "hostscript/script.h"

namespace ledgerhost {

inline int number(const std::string& s) {
  return static_cast<int>(hostscript::integer_argument(s, INT_MIN, INT_MAX));
}

template <class T>
T& as(com::Control& c, const char* what) {
  auto* t = dynamic_cast<T*>(&c);
  if (!t) throw hostscript::ScriptError(c.name() + " is not " + what);
  return *t;
}

inline void require_usable(const com::Control& c) {
  if (!c.enabled()) throw hostscript::ScriptError(c.name() + " is disabled");
  if (!c.visible()) throw hostscript::ScriptError(c.name() + " is not visible");
}

}  // namespace ledgerhost
