// ReportError: which errors stay silent, and where a shown one ends up when a box cannot be shown.
#include "run/report_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "infzr2/framework.h"
#include "win32/message_box.h"

namespace {

struct Shown {
  std::string where;  // "suite" or "platform"
  std::wstring caption;
  std::uint32_t flags;
};

class ReportErrorTest : public ::testing::Test {
 protected:
  // suiteShows: which flags the suite's box service can show (the rest raise, as a box that
  // cannot be shown does); nothing set: no service at all.
  void Serve(std::vector<std::uint32_t> suiteShows) {
    infzr2::SetMessageBoxService([this, suiteShows](std::uint32_t, const BaseString&,
                                                    const BaseString& caption,
                                                    std::uint32_t flags) {
      if (std::find(suiteShows.begin(), suiteShows.end(), flags) == suiteShows.end()) {
        throw Error(0x80004005, L"cannot show");
      }
      shown.push_back({"suite", caption, flags});
      return 1;
    });
  }
  void SetUp() override {
    win32::SetMessageBoxUser([this](const win32::MessageBoxParams& box) {
      shown.push_back({"platform", std::wstring(box.caption.begin(), box.caption.end()), box.type});
      return 1;
    });
  }
  void TearDown() override {
    infzr2::SetMessageBoxService(nullptr);
    win32::SetMessageBoxUser(nullptr);
  }

  std::vector<Shown> shown;
};

TEST_F(ReportErrorTest, SilentErrorsAreTestedBeforeAnythingIsShown) {
  Serve({0x10, 0x30});
  const Error errors[] = {
      Error(0xE7210002, L""),
      Error(0x80004005, L"cause").AddLayer(0xE7210002, L"", false),
      Error(),
  };
  for (const Error& error : errors) finger::ReportError(error, 0);
  EXPECT_TRUE(shown.empty());
}

TEST_F(ReportErrorTest, ShownByTheSuiteOrElseAsAnExclamationBox) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> suiteShows;
    Shown expected;
  } cases[] = {
      {"the suite's error box", {0x10, 0x30}, {"suite", L"Error", 0x10}},
      {"the suite's message box", {0x30}, {"suite", L"Vigil Suite ZR", 0x30}},
      {"the platform's box", {}, {"platform", L"Vigil Suite ZR", 0x30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    Serve(c.suiteShows);
    finger::ReportError(Error(0x80070005, L"Access is denied.", true), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].where, c.expected.where);
    EXPECT_EQ(shown[0].caption, c.expected.caption);
    EXPECT_EQ(shown[0].flags, c.expected.flags);
  }
}

}  // namespace
