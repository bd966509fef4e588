// The settlement-centre tab: what the days box accepts, and a layout in which every control lies
// inside the frame or page holding it without covering a neighbour, in Chinese and in English.
#include <climits>
#include <map>
#include <optional>

#include "com/forms/tab_control.h"
#include "fixture.h"
#include "frmSystemProfiles.h"
#include "frmSystemProfilesSettlement.h"

namespace ledger::testing {
namespace {

TEST(WholeDaysTest, OnlyDigitsWithBlanksAroundThemAreDays) {
  struct Case {
    const char* text;
    std::optional<int> days;
  };
  const Case kCases[] = {
      {"364", 364},
      {" 30 ", 30},
      {"007", 7},
      {"0", 0},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"12.5", std::nullopt},
      {"1e2", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {"3 0", std::nullopt},
      {"&H10", std::nullopt},
      // Too many digits are still days, far too many of them.
      {"99999999999999999999", INT_MAX},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WholeDays(c.text), c.days);
  }
}

class SettlementLayoutTest : public SessionTest {};

// The size of what holds a control: a frame, or a page of the tab control SSTab1.
std::optional<ui::Rect> Holder(const frmSystemProfiles& f, const std::string& container) {
  if (container.rfind("SSTab1(", 0) == 0) return f.Get<com::Control>("SSTab1").rect();
  if (const com::Control* c = f.Find(container); c && c->kind() == "frame") return c->rect();
  return std::nullopt;
}

bool InsideSettlementTab(const frmSystemProfiles& f, const com::Control& c) {
  for (std::string at = c.container(); !at.empty();) {
    if (at.rfind("SSTab1(", 0) == 0) return true;
    const com::Control* holder = f.Find(at);
    if (!holder) return false;
    at = holder->container();
  }
  return false;
}

TEST_F(SettlementLayoutTest, ControlsStayInsideTheirHolderAndApartFromTheirNeighbours) {
  constexpr int kTabStrip = 360;
  for (const char* props : {"Language=CHS;SUBID=JS;", "Language=EN;SUBID=JS;"}) {
    SCOPED_TRACE(props);
    MMTS::ResetState();
    SetProps(props);
    com::SetModalDriver([](com::Form& form) {
      auto& f = static_cast<frmSystemProfiles&>(form);
      std::map<std::string, std::vector<const com::Control*>> by_holder;
      for (const auto& owned : f.controls()) {
        const auto& c = static_cast<const com::Control&>(*owned);
        if (!InsideSettlementTab(f, c) || !c.visible()) continue;
        SCOPED_TRACE(c.name());
        std::optional<ui::Rect> holder = Holder(f, c.container());
        ASSERT_TRUE(holder);
        const ui::Rect& r = c.rect();
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, c.container().rfind("SSTab1(", 0) == 0 ? kTabStrip : 0);
        EXPECT_LE(r.x + r.width, holder->width);
        EXPECT_LE(r.y + r.height, holder->height);
        by_holder[c.container()].push_back(&c);
      }
      for (const auto& [holder, controls] : by_holder) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
          for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const ui::Rect& a = controls[i]->rect();
            const ui::Rect& b = controls[j]->rect();
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << controls[i]->name() << " covers " << controls[j]->name();
          }
        }
      }
    });
    frmSystemProfiles form;
    form.ShowModal();
  }
}

}  // namespace
}  // namespace ledger::testing
