/*
 * Builds automation views over a form or a control, exposing a few of their properties by name
 * through AutoObject. Each view captures its form or control by reference, so it must not be used
 * after that object is gone.
 */
#include "com/forms/form_object.h"

#include "com/forms/form.h"
#include "com/forms/text_box.h"

namespace com {
namespace {

class FormView final : public AutoObject {
 public:
  // Name is read-only. Caption reads and writes the form's title.
  explicit FormView(Form& form) : AutoObject("Form") {
    DefineProperty("Name", [&form](Args&) { return Variant(form.name()); });
    DefineProperty(
        "Caption", [&form](Args&) { return Variant(form.title()); },
        [&form](Args&, const Variant& v) { form.set_title(v.ToString()); });
    // The getter reports the face last set through this view, not a face read from the form. The
    // setter writes that face into every control's font.
    DefineProperty(
        "FontName", [this](Args&) { return Variant(font_.face); },
        [this, &form](Args&, const Variant& v) { SetFace(form, v.ToString()); });
  }

 private:
  // The private destructor keeps the view from being deleted directly; it ends through its
  // reference count.
  ~FormView() override = default;
  // A form's font is its controls' font.
  void SetFace(Form& form, const std::string& face) {
    font_.face = face;
    for (const auto& c : form.controls()) {
      ui::Font f = c->font();
      f.face = face;
      c->set_font(f);
    }
  }
  ui::Font font_;
};

class ControlView final : public AutoObject {
 public:
  explicit ControlView(Control& c) : AutoObject("Control") {
    DefineProperty("Name", [&c](Args&) { return Variant(c.name()); });
    DefineProperty(
        "Text", [&c](Args&) { return Variant(c.text()); },
        [&c](Args&, const Variant& v) { c.set_text(v.ToString()); });
    DefineProperty(
        "Enabled", [&c](Args&) { return Variant(c.enabled()); },
        [&c](Args&, const Variant& v) { c.set_enabled(v.ToBool()); });
    // SelStart and SelLength live only in the view, start at 0, and never reach the control.
    DefineProperty(
        "SelStart", [this](Args&) { return Variant(sel_start_); },
        [this](Args&, const Variant& v) { sel_start_ = v.ToLong(); });
    DefineProperty(
        "SelLength", [this](Args&) { return Variant(sel_length_); },
        [this](Args&, const Variant& v) { sel_length_ = v.ToLong(); });
    // Only text boxes get a read-only Locked; on other controls the name is unknown and raises
    // 438.
    if (auto* box = dynamic_cast<TextBox*>(&c))
      DefineProperty("Locked", [box](Args&) { return Variant(box->locked()); });
  }

 private:
  ~ControlView() override = default;
  int sel_start_ = 0;
  int sel_length_ = 0;
};

}  // namespace

// Each call builds a new view, so state held in a view is not shared between calls.
Ptr<Dispatch> FormObject(Form& form) { return MakePtr<FormView>(form); }
Ptr<Dispatch> ControlObject(Control& control) { return MakePtr<ControlView>(control); }

}  // namespace com
