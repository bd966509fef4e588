#pragma once
#include <functional>
#include <string>
#include <vector>

#include "com/forms/control.h"

namespace com {

// The tabbed dialog control: tabs with captions and visibility, one of them current.
class TabControl : public Control {
 public:
  TabControl(std::string name, std::vector<std::string> captions);
  int tab() const { return tab_; }
  // Silent; raises 380 for a tab that does not exist.
  void set_tab(int tab);
  int tabs() const { return static_cast<int>(captions_.size()); }
  const std::string& caption(int tab) const { return captions_.at(tab); }
  void set_caption(int tab, std::string caption);
  bool tab_visible(int tab) const { return visible_.at(tab); }
  void set_tab_visible(int tab, bool visible);
  // A user switches to a visible tab; Click receives the previous tab.
  void SelectByUser(int tab);

  std::function<void(int previous_tab)> on_tab_click;

 private:
  void CheckTab(int tab) const;
  std::vector<std::string> captions_;
  std::vector<bool> visible_;
  int tab_ = 0;
};

}  // namespace com
