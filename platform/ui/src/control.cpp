/*
 * Keeps a control's state and exposes it as an ordered list of named string properties, each with
 * a getter, an optional setter and a listed flag. The base constructor registers the shared
 * properties first. Subclass constructors run later and can replace an entry of the same name
 * without moving it. Setters store a new value and report it through changed, which forwards the
 * name to on_changed when a handler is attached.
 */
#include "ui/control.h"

#include <stdexcept>

namespace ui {

std::string bool_text(bool value) { return value ? "1" : "0"; }

// Matching is exact and case-sensitive, so only "1", "true", "0" and "false" are accepted.
// Anything else, such as "True" or "", throws invalid_argument.
bool parse_bool(const std::string& text) {
  if (text == "1" || text == "true") return true;
  if (text == "0" || text == "false") return false;
  throw std::invalid_argument("not a boolean: " + text);
}

// Only text, enabled and visible get setters, and each goes through its set_ method so a change is
// reported. These three pass no listed flag and take the declaration's default.
Control::Control(std::string name, std::string kind)
    : name_(std::move(name)), kind_(std::move(kind)) {
  register_property(
      "text", [this] { return text_; }, [this](const std::string& v) { set_text(v); });
  register_property(
      "enabled", [this] { return bool_text(enabled_); },
      [this](const std::string& v) { set_enabled(parse_bool(v)); });
  register_property(
      "visible", [this] { return bool_text(visible_); },
      [this](const std::string& v) { set_visible(parse_bool(v)); });
  register_property(
      "x", [this] { return std::to_string(rect_.x); }, nullptr, false);
  register_property(
      "y", [this] { return std::to_string(rect_.y); }, nullptr, false);
  register_property(
      "width", [this] { return std::to_string(rect_.width); }, nullptr, false);
  register_property(
      "height", [this] { return std::to_string(rect_.height); }, nullptr, false);
  register_property(
      "taborder", [this] { return std::to_string(tab_order_); }, nullptr, false);
  register_property(
      "face", [this] { return font_.face; }, nullptr, false);
  register_property(
      "textsize", [this] { return std::to_string(font_.size); }, nullptr, false);
  register_property(
      "textcolor", [this] { return std::to_string(text_color_); }, nullptr, false);
  register_property(
      "backcolor", [this] { return std::to_string(back_color_); }, nullptr, false);
}

// Lookup is a linear scan by name. A second registration of a name keeps the first entry's
// position and replaces its getter, setter and listed flag.
void Control::register_property(std::string name, std::function<std::string()> get,
                                std::function<void(const std::string&)> set, bool listed) {
  for (auto& p : properties_) {
    if (p.name == name) {  // a subclass refines a base property
      p.get = std::move(get);
      p.set = std::move(set);
      p.listed = listed;
      return;
    }
  }
  properties_.push_back({std::move(name), std::move(get), std::move(set), listed});
}

const Control::Property* Control::property(const std::string& name) const {
  for (const auto& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

void Control::changed(const std::string& property) {
  if (on_changed) on_changed(*this, property);
}

// Each setter that compares first skips both the store and the report when the value is unchanged.
// Setting "abc" twice reports "text" once.
void Control::set_text(const std::string& text) {
  if (text_ == text) return;
  text_ = text;
  changed("text");
}

void Control::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  changed("enabled");
}

void Control::set_visible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  changed("visible");
}

// Unlike the other setters, set_rect and set_font report on every call, under "rect" and "font".
// Neither name is among the registered property names (x, y, width, height, face, textsize).
void Control::set_rect(Rect rect) {
  rect_ = rect;
  changed("rect");
}

void Control::set_font(Font font) {
  font_ = std::move(font);
  changed("font");
}

void Control::set_tab_order(int order) {
  if (tab_order_ == order) return;
  tab_order_ = order;
  changed("taborder");
}

void Control::set_text_color(long color) {
  if (text_color_ == color) return;
  text_color_ = color;
  changed("textcolor");
}

void Control::set_back_color(long color) {
  if (back_color_ == color) return;
  back_color_ = color;
  changed("backcolor");
}

}  // namespace ui
