#pragma once
// The geometry both builds' dialogs must keep: every control inside the frame or tab page holding
// it, below the tab strip on a page, and apart from every other control in the same holder.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "com/forms/form.h"

namespace ledger::testing {

inline void ExpectInsideAndApart(const com::Form& f, const std::string& tab,
                                 const std::vector<const com::Control*>& controls) {
  constexpr int kTabStrip = 360;
  const std::string page = tab + "(";
  std::map<std::string, std::vector<const com::Control*>> by_holder;
  for (const com::Control* c : controls) {
    SCOPED_TRACE(c->name());
    const bool on_page = c->container().rfind(page, 0) == 0;
    std::optional<ui::Rect> holder;
    if (on_page) {
      holder = f.Get<com::Control>(tab).rect();
    } else if (const com::Control* h = f.Find(c->container()); h && h->kind() == "frame") {
      holder = h->rect();
    }
    ASSERT_TRUE(holder);
    const ui::Rect& r = c->rect();
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, on_page ? kTabStrip : 0);
    EXPECT_LE(r.x + r.width, holder->width);
    EXPECT_LE(r.y + r.height, holder->height);
    by_holder[c->container()].push_back(c);
  }
  for (const auto& [holder, shared] : by_holder) {
    for (std::size_t i = 0; i < shared.size(); ++i) {
      for (std::size_t j = i + 1; j < shared.size(); ++j) {
        const ui::Rect& a = shared[i]->rect();
        const ui::Rect& b = shared[j]->rect();
        bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                     b.y + b.height <= a.y;
        EXPECT_TRUE(apart) << shared[i]->name() << " covers " << shared[j]->name();
      }
    }
  }
}

}  // namespace ledger::testing
