// Where the module looks for infzr2: its own folder, the registered library folder, the bare name.
#include <gtest/gtest.h>

#include <fstream>

#include "module/infra_import.h"
#include "registry_fixture.h"
#include "win32/registry.h"

namespace {

namespace fs = std::filesystem;
// Key under HKEY_LOCAL_MACHINE whose default value names the registered library folder.
constexpr const char* kLibPaths = "SOFTWARE\\Vigil Suite ZR\\LibPaths";

class LocateInfraTest : public win32::test::RegistryFixture {
 protected:
  // own_ is the module's folder and registered_ the registered one. Both are made fresh under
  // root_ for each test.
  void SetUp() override {
    RegistryFixture::SetUp();
    own_ = root_ / "own";
    registered_ = root_ / "registered";
    fs::create_directories(own_);
    fs::create_directories(registered_);
  }

  // Only the file's existence matters; its content is irrelevant.
  static void Touch(const fs::path& file) { std::ofstream(file) << "x"; }
  std::string ModuleIn(const fs::path& folder) const { return (folder / "liboptdesk.so").string(); }

  fs::path own_, registered_;
};

TEST_F(LocateInfraTest, OwnFolderComesFirst) {
  Touch(own_ / "libinfzr2.so");
  Touch(registered_ / "libinfzr2.so");
  win32::RegSetString(win32::HKEY_LOCAL_MACHINE, kLibPaths, "", registered_.string());
  EXPECT_EQ(finger::LocateInfraLibrary(ModuleIn(own_), "libinfzr2.so"),
            (own_ / "libinfzr2.so").string());
}

TEST_F(LocateInfraTest, RegisteredFolderWhenNotBesideTheModule) {
  Touch(registered_ / "libinfzr2.so");
  // A trailing separator on the registered folder must still give the same joined path.
  for (std::string folder : {registered_.string(), registered_.string() + "/"}) {
    SCOPED_TRACE(folder);
    win32::RegSetString(win32::HKEY_LOCAL_MACHINE, kLibPaths, "", folder);
    EXPECT_EQ(finger::LocateInfraLibrary(ModuleIn(own_), "libinfzr2.so"),
              (registered_ / "libinfzr2.so").string());
  }
}

TEST_F(LocateInfraTest, BareNameOtherwise) {
  Touch(registered_ / "libinfzr2.so");
  struct Case {
    const char* name;
    win32::DWORD type;  // REG_NONE: no value at all
    std::string folder;
  };
  const Case cases[] = {
      {"no registered folder", win32::REG_NONE, ""},
      {"registered folder without the library", win32::REG_SZ, own_.string()},
      {"expandable string does not count", win32::REG_EXPAND_SZ, registered_.string()},
      {"binary does not count", win32::REG_BINARY, registered_.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    win32::RegDeleteTree(win32::HKEY_LOCAL_MACHINE, kLibPaths);
    // REG_NONE means no value is written. Other types go through RegSetValueEx so the value can
    // have a type RegSetString would not produce.
    if (c.type != win32::REG_NONE) {
      win32::HKEY key = nullptr;
      ASSERT_EQ(
          win32::RegCreateKeyEx(win32::HKEY_LOCAL_MACHINE, kLibPaths, win32::KEY_ALL_ACCESS, &key),
          win32::ERROR_SUCCESS);
      // The size is the string's byte count without a terminator.
      win32::RegSetValueEx(key, "", c.type, c.folder.data(), c.folder.size());
      win32::RegCloseKey(key);
    }
    EXPECT_EQ(finger::LocateInfraLibrary(ModuleIn(own_), "libinfzr2.so"), "libinfzr2.so");
  }
}

TEST_F(LocateInfraTest, OwnFolderPathThatDoesNotFitTheBufferIsSkipped) {
  fs::path deep = own_;
  while (deep.string().size() < 1300) deep /= std::string(200, 'd');
  fs::create_directories(deep);
  Touch(deep / "libinfzr2.so");
  EXPECT_EQ(finger::LocateInfraLibrary(ModuleIn(deep), "libinfzr2.so"), "libinfzr2.so");
}

}  // namespace
