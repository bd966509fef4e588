// The older build's system-parameters dialog: what the bank link's address boxes accept, and a
// layout in which every shown control lies inside its frame or tab page without covering a
// neighbour and shows its whole caption, in a session with the settlement centre and in one
// without.
#include <cstdio>
#include <functional>

#include "BankLinkAddress.h"
#include "FormPlacement.h"
#include "com/forms/check_box.h"
#include "com/forms/date_picker.h"
#include "com/forms/tab_control.h"
#include "fixture.h"
#include "frmSystemProfiles.h"
#include "layout_check.h"

namespace ledger::testing {
namespace {

using BankLinkAddress::kIpDigits;
using BankLinkAddress::kIpFormat;
using BankLinkAddress::kPortDigits;

TEST(BankLinkAddressTest, IpPartsAreOneToThreeDigitsUpTo255) {
  struct Case {
    const char* text;
    std::vector<std::string> problems;
  };
  const Case kCases[] = {
      {"192.168.0.1", {}},
      {" 10.0.0.255 ", {}},
      {"", {}},
      {"   ", {}},
      {"1.2.3", {kIpFormat}},
      {"1.2.3.4.5", {kIpFormat}},
      {"0", {kIpFormat}},
      {"1.a.b.4", {kIpDigits, kIpDigits}},
      {"1..3.4", {kIpDigits}},
      {"256.1.1.1", {kIpDigits}},
      {"0001.1.1.1", {kIpDigits}},
      // What a looser numeric test lets through.
      {"+1.-2.3.4", {kIpDigits, kIpDigits}},
      {"1.5.1e2.4", {kIpDigits}},
      {"1. 2.3.4", {kIpDigits}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BankLinkAddress::IpProblems(c.text), c.problems);
  }
}

TEST(BankLinkAddressTest, PortIsOneToFourDigits) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case kCases[] = {
      {"8080", ""},
      {"0", ""},
      {"", ""},
      {" 21 ", ""},
      {"12a", kPortDigits},
      {"-1", kPortDigits},
      {"1.5", kPortDigits},
      {"1e3", kPortDigits},
      {"12345", kPortDigits},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BankLinkAddress::PortProblem(c.text), c.problem);
  }
}

class OlderLayoutTest : public SessionTest {};

TEST_F(OlderLayoutTest, ControlsStayInsideTheirHolderAndApartFromTheirNeighbours) {
  for (const char* setup : {"1", "0"}) {
    SCOPED_TRACE(setup);
    suite::Suite::Get().settings[{"ZRESC", "Setup"}] = setup;
    com::SetModalDriver([](com::Form& form) {
      auto& f = static_cast<frmSystemProfiles&>(form);
      EXPECT_EQ(f.rect().width, 7605);
      EXPECT_EQ(f.rect().height, 5805);
      const ui::Rect stab = f.Get<com::Control>("Stab").rect();
      EXPECT_LE(stab.x + stab.width, f.rect().width);
      std::vector<const com::Control*> shown;
      for (const auto& owned : f.controls()) {
        const auto& c = static_cast<const com::Control&>(*owned);
        if (!c.visible() || c.container().empty()) continue;
        // Every caption of a check box or option fits, never cut off.
        if (c.kind() == "checkbox" || c.kind() == "optionbutton") {
          EXPECT_GE(c.rect().width, CaptionWidth(c.text())) << c.name();
        }
        shown.push_back(&c);
      }
      ExpectInsideAndApart(f, "Stab", shown);
    });
    frmSystemProfiles form;
    form.ShowModal();
  }
}

class OlderSaveTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    suite::Suite::Get().settings[{"ZRESC", "Setup"}] = "1";
    SetProps("Language=CHS;SUBID=JS;R7Version=STD;");
    MParse::ParseProps(MParse::GetPropsString());
    Seed("General", "CompanyName", "泓岳公司");
  }
  // Opens the dialog, runs steps in it, then saves a change of another option.
  void SaveAfter(const std::function<void(frmSystemProfiles&)>& steps) {
    com::SetModalDriver([&](com::Form& form) {
      auto& f = static_cast<frmSystemProfiles&>(form);
      steps(f);
      f.Get<com::CheckBox>("chkDailyEnd").ClickByUser();
      EXPECT_TRUE(f.SaveProfiles());
    });
    frmSystemProfiles form;
    form.ShowModal();
  }
};

// The start date is read through the settlement centre's getter, so it is kept in category SC;
// a date nobody stored or picked is no setting and is not written.
TEST_F(OlderSaveTest, StartDateIsWrittenOnlyWhenItDiffersFromTheStoredOneOrWasPicked) {
  struct Case {
    const char* name;
    const char* stored;   // nullptr: none
    const char* pick;     // nullptr: the user picks nothing
    const char* written;  // nullptr: not written
  };
  const Case kCases[] = {
      {"stored, unchanged", "2024-07-01", nullptr, nullptr},
      {"nothing stored, nothing picked", nullptr, nullptr, nullptr},
      {"nothing stored, picked", nullptr, "2025-03-15",
       "call SetProfile \"SC\" \"SCYearRateStartDate\" \"2025-03-15\""},
      {"stored, another picked", "2024-07-01", "2025-03-15",
       "call SetProfile \"SC\" \"SCYearRateStartDate\" \"2025-03-15\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    log_.clear();
    if (c.stored) Seed("SC", "SCYearRateStartDate", c.stored);
    SaveAfter([&](frmSystemProfiles& f) {
      auto& picker = f.Get<com::DatePicker>("dtpYearRateStartDate");
      if (c.stored) {
        EXPECT_EQ(picker.text(), c.stored);
      }
      if (c.pick) {
        // The dialog keeps the picker for display; a user reaches it once it is enabled.
        picker.set_enabled(true);
        int y = 0, m = 0, d = 0;
        std::sscanf(c.pick, "%d-%d-%d", &y, &m, &d);
        EXPECT_TRUE(picker.PickByUser(com::Variant::FromDate(y, m, d).DateSerial()));
      }
    });
    const std::vector<std::string> writes = Lines("call SetProfile \"SC\" \"SCYearRateStartDate\"");
    if (c.written) {
      EXPECT_EQ(writes, std::vector<std::string>{c.written});
    } else {
      EXPECT_TRUE(writes.empty());
    }
    EXPECT_TRUE(Lines("call SetProfile \"GL\" \"SCYearRateStartDate\"").empty());
  }
}

// Outside the general ledger's and the settlement centre's own hosts only the general-ledger data
// is reread after a save.
TEST_F(OlderSaveTest, OtherSubsystemsRereadTheGeneralLedgerData) {
  suite::Suite& s = suite::Suite::Get();
  SaveAfter([&](frmSystemProfiles&) { s.gl_refreshes = 0; });
  EXPECT_EQ(s.gl_refreshes, 1);
  EXPECT_EQ(s.gl_refreshes_true, 0);
  EXPECT_TRUE(Lines("call RefreshSystem").empty());
}

}  // namespace
}  // namespace ledger::testing
