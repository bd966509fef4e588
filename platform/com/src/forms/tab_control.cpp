/*
 * A tab strip with one caption and one visibility flag per tab; the count is fixed by the captions
 * given at construction. Every index passed in goes through CheckTab, which raises 380 outside 0
 * to tabs()-1. Setters report a change only when the stored value differs. The read-only "tabs"
 * property lists the visible indices, so three tabs with tab 1 hidden give "0,2".
 */
#include "com/forms/tab_control.h"

#include "com/error.h"

namespace com {

TabControl::TabControl(std::string name, std::vector<std::string> captions)
    : Control(std::move(name), "sstab"),
      captions_(std::move(captions)),
      visible_(captions_.size(), true) {
  register_property(
      "tab", [this] { return std::to_string(tab_); },
      [this](const std::string& v) { set_tab(std::stoi(v)); });
  register_property(
      "tabs",
      [this] {
        std::string r;
        for (int i = 0; i < tabs(); ++i) {
          if (!visible_[i]) continue;
          if (!r.empty()) r += ",";
          r += std::to_string(i);
        }
        return r;
      },
      nullptr);
}

void TabControl::CheckTab(int tab) const {
  if (tab < 0 || tab >= tabs()) throw ComError(380, "Invalid property value");
}

void TabControl::set_tab(int tab) {
  CheckTab(tab);
  if (tab == tab_) return;
  tab_ = tab;
  changed("tab");
}

void TabControl::set_caption(int tab, std::string caption) {
  CheckTab(tab);
  if (captions_[tab] == caption) return;
  captions_[tab] = std::move(caption);
  changed("captions");
}

void TabControl::set_tab_visible(int tab, bool visible) {
  CheckTab(tab);
  if (visible_[tab] == visible) return;
  visible_[tab] = visible;
  changed("tabs");
}

void TabControl::SelectByUser(int tab) {
  CheckTab(tab);
  // A disabled control, a hidden tab or the tab already shown is ignored. on_tab_click receives
  // the tab that was left, not the new one.
  if (!enabled() || !visible_[tab] || tab == tab_) return;
  int previous = tab_;
  set_tab(tab);
  if (on_tab_click) on_tab_click(previous);
}

}  // namespace com
