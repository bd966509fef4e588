// The console between finger-host and its elevated server on screen: the server's registry writes
// reach the host in order, between the other answers, without losing them or the idle state.
#include "elevated_console.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The server's end is its standard input: a socket put there for the test's life.
class ConsolePair : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends_), 0);
    savedInput_ = ::dup(0);
    ASSERT_GE(::dup2(ends_[1], 0), 0);
    ::close(ends_[1]);
  }
  void TearDown() override {
    ::dup2(savedInput_, 0);
    ::close(savedInput_);
  }
  int ends_[2] = {-1, -1};
  int savedInput_ = -1;
};

TEST_F(ConsolePair, WritesArriveInOrderAmongTheOtherAnswers) {
  fingerhost::ElevatedConsole host(ends_[0]);
  fingerhost::ServerConsole server;
  EXPECT_TRUE(host.TakeWrites().empty());
  server.Wrote(R"(reg write HKCU "A" "X" dword 0)");
  server.Wrote("reg write HKLM \"B\" \"Y\" sz \"two\nlines\"");
  server.Ran("");
  EXPECT_EQ(host.TakeWrites(),
            (std::vector<std::string>{R"(reg write HKCU "A" "X" dword 0)",
                                      "reg write HKLM \"B\" \"Y\" sz \"two lines\""}));
  // Taken once only.
  EXPECT_TRUE(host.TakeWrites().empty());
}

TEST_F(ConsolePair, AnIdleServerStaysIdleWhenItsWritesAreTaken) {
  fingerhost::ElevatedConsole host(ends_[0]);
  fingerhost::ServerConsole server;
  server.Wrote("reg write HKCU \"A\" \"X\" dword 1");
  // Next says "idle" and waits for a line: the host sends the end of the commands.
  ASSERT_EQ(::send(ends_[0], "\n", 1, 0), 1);
  std::string line = "unread";
  ASSERT_TRUE(server.Next(&line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(host.TakeWrites().size(), 1u);
  EXPECT_TRUE(host.WaitsForCommand());
}

}  // namespace
