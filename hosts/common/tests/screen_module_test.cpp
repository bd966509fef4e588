/*
 * Tests ScreenModule with a fake library whose built path is FAKE_SCREEN_MODULE, set as the
 * environment variable the name refers to. The loaded run and screenshot reach the library's
 * functions, and destroying the module calls its shutdown. Load failures say why, and display
 * detection is checked variable by variable.
 */
#include "hostscript/screen_module.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using FakeRun = int (*)(int);
using FakeScreenshot = bool (*)(const std::string&);
using FakeModule = hostscript::ScreenModule<FakeRun, FakeScreenshot>;

hostscript::ScreenModuleName name_with(const char* prefix) {
  // Fields: environment variable, file, component, prefix and description; only the prefix varies
  // between tests.
  return {"FAKE_SCREEN_MODULE", "unused.so", "fake", prefix, "fake host"};
}

TEST(ScreenModuleTest, EntryPointsReachTheModuleAndItsEndShutsItDown) {
  // Points the name's environment variable at the built fake library before loading.
  setenv("FAKE_SCREEN_MODULE", FAKE_SCREEN_MODULE, 1);
  unsetenv("FAKE_GUI_SHUT_DOWN");
  std::string error;
  auto module = FakeModule::load(name_with("fake_gui"), error);
  ASSERT_TRUE(module) << error;
  // The fake run returns its argument plus one, so 42 proves the call reached it.
  EXPECT_EQ(module->run(41), 42);
  EXPECT_TRUE(module->screenshot(std::string("ok.png")));
  EXPECT_EQ(std::getenv("FAKE_GUI_SHUT_DOWN"), nullptr);
  // The fake shutdown sets FAKE_GUI_SHUT_DOWN, which appears only once the module is destroyed.
  module.reset();
  EXPECT_NE(std::getenv("FAKE_GUI_SHUT_DOWN"), nullptr);
}

TEST(ScreenModuleTest, AModuleThatCannotServeSaysWhy) {
  struct Case {
    const char* what;
    const char* file;
    const char* prefix;
    std::string error_starts;
  };
  // Only the start of each message is compared, since dlerror's text follows the path.
  const Case cases[] = {
      {"no such file", "/nonexistent/libfake.so", "fake_gui",
       "cannot load the window module: /nonexistent/libfake.so"},
      {"another host's module", FAKE_SCREEN_MODULE, "other_gui",
       std::string(FAKE_SCREEN_MODULE) + " is not the fake host's window module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("FAKE_SCREEN_MODULE", c.file, 1);
    std::string error;
    EXPECT_FALSE(FakeModule::load(name_with(c.prefix), error));
    EXPECT_EQ(error.substr(0, c.error_starts.size()), c.error_starts);
  }
}

TEST(ScreenModuleTest, ADisplayIsAnyOfTheVariablesSetAndNotEmpty) {
  const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  for (const char* n : names) unsetenv(n);
  EXPECT_FALSE(hostscript::display_available());
  for (const char* n : names) {
    SCOPED_TRACE(n);
    // An empty value counts as unset; any nonempty one, such as ":9", counts as a display.
    setenv(n, "", 1);
    EXPECT_FALSE(hostscript::display_available());
    setenv(n, ":9", 1);
    EXPECT_TRUE(hostscript::display_available());
    unsetenv(n);
  }
}

}  // namespace
