#pragma once
// Toolkit-neutral control model. A control exposes its state as named properties so that a script
// or a renderer can read and set them without knowing the concrete class. Setters return early when
// nothing changes and never raise the user's events: only user actions (see the *_by_user members
// of the concrete controls) do.
#include <functional>
#include <string>
#include <vector>

namespace ui {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct Font {
  std::string face = "宋体";
  int size = -9;  // host layout convention: negative means points
  bool bold = false;
};

class Control {
 public:
  struct Property {
    std::string name;
    std::function<std::string()> get;
    std::function<void(const std::string&)> set;  // empty: read-only
    bool listed;                                  // part of a `show` line
  };

  Control(std::string name, std::string kind);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& name() const { return name_; }
  const std::string& kind() const { return kind_; }

  const std::string& text() const { return text_; }
  void set_text(const std::string& text);
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool visible() const { return visible_; }
  void set_visible(bool visible);
  const Rect& rect() const { return rect_; }
  void set_rect(Rect rect);
  const Font& font() const { return font_; }
  void set_font(Font font);
  int tab_order() const { return tab_order_; }
  void set_tab_order(int order);
  // Colours as 0xBBGGRR, the host's convention; -1 means the system default.
  long text_color() const { return text_color_; }
  void set_text_color(long color);
  long back_color() const { return back_color_; }
  void set_back_color(long color);

  const std::vector<Property>& properties() const { return properties_; }
  const Property* property(const std::string& name) const;

  // Observers (a renderer) hear every state change by property name.
  std::function<void(const Control&, const std::string& property)> on_changed;

 protected:
  void register_property(std::string name, std::function<std::string()> get,
                         std::function<void(const std::string&)> set, bool listed = true);
  void changed(const std::string& property);

 private:
  std::string name_, kind_, text_;
  bool enabled_ = true, visible_ = true;
  Rect rect_;
  Font font_;
  int tab_order_ = 0;
  long text_color_ = -1, back_color_ = -1;
  std::vector<Property> properties_;
};

std::string bool_text(bool value);
bool parse_bool(const std::string& text);

}  // namespace ui
