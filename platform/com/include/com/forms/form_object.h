#pragma once
// Late-bound views of a form and of a control, for handing them to other objects as a form
// or control reference. They do not own what they show and must not outlive it.
#include "com/dispatch.h"

namespace com {

class Form;
class Control;

// Name, Caption, FontName, FontSize: what a suite object reads or sets on a form.
Ptr<Dispatch> FormObject(Form& form);
// Name, Text, SelStart, SelLength, Enabled, Locked (text boxes).
Ptr<Dispatch> ControlObject(Control& control);

}  // namespace com
