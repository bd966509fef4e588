/*
 * Tests object creation by ProgID against a registry kept in a fresh temporary directory per test.
 * Covered are self-registration and unregistration of a test server library, unloading it once no
 * object is alive, broken registrations that all fail with 429, class objects registered in the
 * process being used, and the default message box title chosen per module. COM_TEST_SERVER names
 * the server library under test.
 */
#include "com/activation.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "com/error.h"
#include "com/msgbox.h"
#include "ui/message_box.h"
#include "win32/registry.h"

namespace com {
namespace {

class ActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps separate test processes from sharing one registry root; anything left
    // from an earlier run is removed first.
    root_ = std::filesystem::temp_directory_path() / ("com-activation-" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    // Points the win32 registry functions at this directory, so HKEY_CLASSES_ROOT writes land
    // under root_.
    win32::RegSetRoot(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Returns the error number CreateObject raises, or 0 when creation succeeds, so a test can
  // compare against a number such as 429.
  static int CreateError(const std::string& progid) {
    try {
      CreateObject(progid);
    } catch (const ComError& e) {
      return e.number();
    }
    return 0;
  }

  std::filesystem::path root_;
  const std::filesystem::path server_ = COM_TEST_SERVER;
};

TEST_F(ActivationTest, SelfRegisteredServerIsCreatedByProgIdAndUnloadedWhenUnused) {
  EXPECT_EQ(CreateError("ComTest.Counter"), 429);
  ASSERT_EQ(RegisterServer(server_), S_OK);

  std::string path;
  ASSERT_EQ(win32::RegGetString(win32::HKEY_CLASSES_ROOT,
                                "CLSID\\{6B1C2E10-0000-4000-8000-000000000001}\\InprocServer32", "",
                                &path),
            win32::ERROR_SUCCESS);
  // The stored path is absolute even when server_ is relative.
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::absolute(server_));

  {
    // The ProgID is matched regardless of case.
    Variant counter = CreateObject("comtest.counter");
    EXPECT_EQ(Call(counter, "Next").ToLong(), 1);
    EXPECT_EQ(Call(counter, "Next").ToLong(), 2);
    CoFreeUnusedLibraries();  // an object is alive: the server stays
    EXPECT_EQ(Call(counter, "Next").ToLong(), 3);
  }
  // counter is out of scope, so no object holds the server. RTLD_NOLOAD returns null only when the
  // library is no longer loaded.
  CoFreeUnusedLibraries();
  EXPECT_EQ(dlopen(server_.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);

  ASSERT_EQ(UnregisterServer(server_), S_OK);
  // After unregistration, creation fails again and the CLSID key is gone.
  EXPECT_EQ(CreateError("ComTest.Counter"), 429);
  win32::HKEY key = nullptr;
  EXPECT_EQ(
      win32::RegOpenKeyEx(win32::HKEY_CLASSES_ROOT, "CLSID\\{6B1C2E10-0000-4000-8000-000000000001}",
                          win32::KEY_READ, &key),
      win32::ERROR_FILE_NOT_FOUND);
}

TEST_F(ActivationTest, BrokenRegistrationsAnswerCannotCreate) {
  const struct {
    const char* name;
    const char* clsid;
    const char* server;
  } cases[] = {
      {"malformed clsid", "{not-a-guid}", nullptr},
      {"no server key", "{6B1C2E10-0000-4000-8000-0000000000AA}", nullptr},
      {"missing library", "{6B1C2E10-0000-4000-8000-0000000000AB}", "/nonexistent/lib.so"},
  };
  // Every case reuses the ProgID Broken.Class and replaces its CLSID value, so each creation sees
  // only that case's link.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    win32::RegSetString(win32::HKEY_CLASSES_ROOT, "Broken.Class\\CLSID", "", c.clsid);
    if (c.server)
      win32::RegSetString(win32::HKEY_CLASSES_ROOT,
                          std::string("CLSID\\") + c.clsid + "\\InprocServer32", "", c.server);
    EXPECT_EQ(CreateError("Broken.Class"), 429);
  }
  // Registering a library that cannot be loaded returns REGDB_E_CLASSNOTREG rather than raising.
  EXPECT_EQ(RegisterServer("/nonexistent/lib.so"), REGDB_E_CLASSNOTREG);
}

// A class with one method for testing in-process class objects; the private destructor leaves
// deletion to reference counting.
class Local final : public AutoObject {
 public:
  Local() : AutoObject("Local") {
    DefineMethod("Hello", [](Args&) { return Variant("hi"); });
  }

 private:
  ~Local() override = default;
};

TEST_F(ActivationTest, ClassObjectsOfTheProcessComeFirst) {
  const Guid clsid = MakeGuid("{6B1C2E10-0000-4000-8000-000000000002}");
  win32::RegSetString(win32::HKEY_CLASSES_ROOT, "Local.Object\\CLSID", "", clsid.ToString());
  // The ProgID resolves to a CLSID, but it has no server key and no class object yet, so creation
  // fails with 429.
  EXPECT_EQ(CreateError("Local.Object"), 429);
  CoRegisterClassObject(clsid, MakePtr<SimpleFactory<Local>>());
  EXPECT_EQ(Call(CreateObject("Local.Object"), "Hello").ToString(), "hi");
  EXPECT_EQ(CoRevokeClassObject(clsid), S_OK);
  // After the class object is revoked, the same ProgID fails again.
  EXPECT_EQ(CreateError("Local.Object"), 429);
}

// Each program and library has its own application title for boxes that name none.
TEST_F(ActivationTest, UntitledBoxesShowTheTitleOfTheModuleThatAsks) {
  std::vector<std::string> titles;
  // The handler records each title and answers No, so no real box appears and Ask returns vbNo.
  auto previous = ui::set_message_box_handler([&](const ui::MessageBoxRequest& r) {
    titles.push_back(r.title);
    return ui::Answer::No;
  });
  ASSERT_EQ(RegisterServer(server_), S_OK);
  Variant counter = CreateObject("ComTest.Counter");
  EXPECT_EQ(Call(counter, "Ask").ToLong(), vbNo);
  // A box from the test program uses the program's file name, while the server's untitled box uses
  // the server library's name.
  MsgBox("!", vbOKOnly);
  Call(counter, "Ask", "Counter");
  MsgBox("!", vbOKOnly, "Mine");
  MsgBox("!", vbOKOnly);
  // Restores the previous handler, then drops counter so the server object is released.
  ui::set_message_box_handler(previous);
  counter = Variant();
  // Titles appear in call order; the last untitled box still shows the program's title after the
  // server showed a box titled "Counter".
  EXPECT_EQ(titles, (std::vector<std::string>{"com_test_server", "com_tests", "Counter", "Mine",
                                              "com_tests"}));
}

}  // namespace
}  // namespace com
