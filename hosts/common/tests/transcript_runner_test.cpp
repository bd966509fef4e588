// The transcript runner fails a script whose pins are missing or malformed instead of passing it
// or ending with an exception. The host here prints nothing and exits 0.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hostscript/transcript.h"

namespace {

namespace fs = std::filesystem;

// Static, so that the failure checks (which take no locals) can name it.
hostscript::TranscriptHost host{"/bin/true", "", ".t"};

class TranscriptRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    host.folder = fs::temp_directory_path() / ("transcript-runner-" + std::to_string(getpid()));
    fs::remove_all(host.folder);
    fs::create_directories(host.folder);
  }
  void TearDown() override { fs::remove_all(host.folder); }

  static void Write(const std::string& name, const std::string& text) {
    std::ofstream(host.folder / name, std::ios::binary) << text;
  }
};

TEST_F(TranscriptRunner, PassesAnEmptyOutputThatIsPinned) {
  Write("quiet.t", "# exit: 0\n");
  Write("quiet.out", "");
  hostscript::check_transcript(host, "quiet");
}

TEST_F(TranscriptRunner, FailsAScriptWithoutItsExpectedOutput) {
  Write("new.t", "# a script that prints nothing\n");
  EXPECT_FATAL_FAILURE(hostscript::check_transcript(host, "new"), "is missing");
}

TEST_F(TranscriptRunner, FailsAMalformedExitHeader) {
  for (const char* header :
       {"# exit: one\n", "# exit: 99999999999\n", "# exit: -1\n", "# exit:\n1\n"}) {
    SCOPED_TRACE(header);
    Write("bad.t", header);
    Write("bad.out", "");
    EXPECT_FATAL_FAILURE(hostscript::check_transcript(host, "bad"), "no exit code");
  }
}

// What a host writes to standard error is compared like its output: against SCRIPT.err, or
// against nothing when there is none. Here the host is cat, told to read a file that is missing.
TEST_F(TranscriptRunner, ComparesStandardErrorAlsoWithoutAnErrFile) {
  host.program = "/bin/cat";
  const std::string script = "# args: /no-such-file-here\n# exit: 1\n";
  Write("loud.t", script);
  Write("loud.out", script);
  EXPECT_NONFATAL_FAILURE(hostscript::check_transcript(host, "loud"), "No such file");
  Write("loud.err", "/bin/cat: /no-such-file-here: No such file or directory\n");
  hostscript::check_transcript(host, "loud");
  host.program = "/bin/true";
}

TEST(TranscriptRunnerNotes, LeakSanitizersSuppressionListIsNoOutput) {
  const std::string list =
      "-----------------------------------------------------\n"
      "Suppressions used:\n"
      "  count      bytes template\n"
      "      1         64 libodbcpsql\n"
      "-----------------------------------------------------\n\n";
  const struct {
    std::string err, kept;
  } cases[] = {
      {"", ""},
      {"error\n", "error\n"},
      {list, ""},
      {"line 3: unknown window\n" + list, "line 3: unknown window\n"},
      {"Suppressions used:\n", "Suppressions used:\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(hostscript::transcript_detail::without_sanitizer_notes(c.err), c.kept);
  }
}

}  // namespace
