// The settlement-centre tab: what the days box accepts, and a layout in which every control lies
// inside the frame or page holding it without covering a neighbour, in Chinese and in English.
#include <climits>
#include <optional>

#include "com/forms/tab_control.h"
#include "fixture.h"
#include "frmSystemProfiles.h"
#include "frmSystemProfilesSettlement.h"
#include "layout_check.h"

namespace ledger::testing {
namespace {

TEST(WholeDaysTest, OnlySignedWholeNumbersWithBlanksAroundThemAreDays) {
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
      // A sign makes a whole number too: the range check refuses it, not the digits check.
      {"-1", -1},
      {"-0", 0},
      {" -364 ", -364},
      {"+5", 5},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"- 5", std::nullopt},
      {"-12.5", std::nullopt},
      {"3 0", std::nullopt},
      {"&H10", std::nullopt},
      // Too many digits are still days, far too many of them.
      {"99999999999999999999", INT_MAX},
      {"-99999999999999999999", INT_MIN},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(WholeDays(c.text), c.days);
  }
}

class SettlementLayoutTest : public SessionTest {};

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
  for (const char* props : {"Language=CHS;SUBID=JS;", "Language=EN;SUBID=JS;"}) {
    SCOPED_TRACE(props);
    MMTS::ResetState();
    SetProps(props);
    com::SetModalDriver([](com::Form& form) {
      auto& f = static_cast<frmSystemProfiles&>(form);
      std::vector<const com::Control*> shown;
      for (const auto& owned : f.controls()) {
        const auto& c = static_cast<const com::Control&>(*owned);
        if (InsideSettlementTab(f, c) && c.visible()) shown.push_back(&c);
      }
      ExpectInsideAndApart(f, "SSTab1", shown);
    });
    frmSystemProfiles form;
    form.ShowModal();
  }
}

}  // namespace
}  // namespace ledger::testing
