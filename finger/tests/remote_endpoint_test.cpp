// The settings object of another process: this module's proxy here, the module's stub and the
// real object in a server process, joined by a local endpoint of the framework.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "infzr2/endpoint.h"
#include "infzr2/error.h"
#include "infzr2/framework.h"
#include "infzr2/gui.h"
#include "win32/module.h"

extern "C" BaseFace* Object_CreateObject_2_zr2(const wchar_t* classId, const wchar_t* interfaceId);
extern char** environ;

namespace {

namespace fs = std::filesystem;

class RemoteSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/finger-remote-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The server's registry is the run's own, as the elevated process shares its caller's.
    ::setenv("OPTDESK_REGISTRY_ROOT", (root_ / "registry").c_str(), 1);
    infzr2::SetEndpointFolder(root_ / "endpoints");
    std::string reason;
    ASSERT_TRUE(infzr2::LoadModule(FINGER_MODULE, &reason)) << reason;
  }
  void TearDown() override {
    if (server_ > 0) {
      ::kill(server_, SIGKILL);
      ::waitpid(server_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
    ::unsetenv("OPTDESK_REGISTRY_ROOT");
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Starts the server of the module's classes at `endpoint`; answers its first line.
  std::string StartServer(const std::string& endpoint) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> arguments = {ECHO_SERVER, (root_ / "endpoints").string(), endpoint,
                                          FINGER_MODULE};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&server_, argv[0], &actions, nullptr, argv.data(), environ) != 0) server_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    output_ = out[0];
    return Line();
  }
  std::string Line() {
    std::string line;
    char c = 0;
    while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  int WaitForServer() {
    int status = 0;
    ::waitpid(server_, &status, 0);
    server_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root_;
  pid_t server_ = -1;
  int output_ = -1;
};

TEST_F(RemoteSettingsTest, CallsCrossAndTheServerEndsWhenTheClientLetsGo) {
  ASSERT_EQ(StartServer("SystemSettingsServer::00000001"), "ready");
  {
    FacePtr<Gui::PropertySheetExtension> settings(static_cast<Gui::PropertySheetExtension*>(
        Object_CreateObject_2_zr2(L"Object::Remote::CLIENT|(Object::Remote::PROTOCOL_LOCAL|"
                                  L"SystemSettingsServer::00000001)"
                                  L"CID_Gui::Settings::System",
                                  L"IID_Gui::PropertySheetExtension")));
    ASSERT_TRUE(settings);
    // The server has no plug-ins, so the real object there has nothing to offer or show.
    EXPECT_FALSE(settings->IsAvailable());
    settings->Show(0x10001);
    try {
      settings->GetPages();
      ADD_FAILURE() << "GetPages crossed";
    } catch (const Error& error) {
      ASSERT_EQ(error.Layers().size(), 1u);
      EXPECT_EQ(error.Layers()[0].text, L"not-impl");
      EXPECT_EQ(error.Layers()[0].tag, L"optdesk");
    }
  }
  EXPECT_EQ(Line(), "served");
  EXPECT_EQ(WaitForServer(), 0);
  // Every proxy and channel is gone: the module may be unloaded here.
  auto isUnlocked = reinterpret_cast<int (*)(unsigned)>(
      win32::GetProcAddress(win32::LoadLibraryEx(FINGER_MODULE, 0), "Module_IsUnlocked_2_zr2"));
  ASSERT_NE(isUnlocked, nullptr);
  EXPECT_EQ(isUnlocked(0), 1);
}

}  // namespace
