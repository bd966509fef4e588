// finger-host when the framework registered for the module is a file that cannot be loaded: the
// module's start fails with the loader's failure, which the host reports like any error of the
// module before it goes on with the script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hostscript/transcript.h"

namespace {

namespace fs = std::filesystem;

TEST(FingerHostDelayLoad, AFrameworkThatCannotBeLoadedIsReported) {
  fs::path work = fs::temp_directory_path() / ("finger-delay-load-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "framework");
  std::ofstream(work / "framework" / "libinfzr2.so") << "not a library\n";
  std::ofstream(work / "script.finger")
      << "reg set HKLM \"SOFTWARE\\Vigil Suite ZR\\LibPaths\" \"\" sz \""
      << (work / "framework").string() << "\"\n"
      << "plugin A pages=A1\n"
      << "load\n"
      << "system create\n";
  hostscript::TranscriptHost host{HOST_PROGRAM, work, ".finger"};
  auto result = hostscript::transcript_detail::run_host(host, work / "script.finger", {}, work);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out,
            "error text=\"delayed load of infzr2: cannot load " + (work / "framework").string() +
                "/libinfzr2.so\"\n"
                "error code=0x80040154 text=\"class 'CID_Gui::Settings::System' with interface "
                "'IID_Gui::PropertySheetExtension' is not registered\"\n");
  fs::remove_all(work);
}

}  // namespace
