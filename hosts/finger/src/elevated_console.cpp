/*
 * Both ends exchange newline-terminated lines. ReadLine keeps any partial read in a per-end
 * `pending` string, and WriteAll loops until a whole line is sent. ElevatedConsole keeps `idle_`
 * as the server's latest "idle" announcement. Run clears it after sending and reads on until
 * "done" or "fail", AwaitIdle blocks for the next "idle", and WaitsForCommand and TakeWrites only
 * drain what has already arrived. ServerConsole works on descriptor 0 and announces "idle" before
 * every read.
 */
#include "elevated_console.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace fingerhost {
namespace {

// Exact answer tokens. "fail " and "wrote " keep their trailing space, so stripping the prefix
// also drops the separator: "fail bad id" gives "bad id".
constexpr const char* kIdle = "idle";
constexpr const char* kDone = "done";
constexpr const char* kFail = "fail ";
constexpr const char* kWrote = "wrote ";
constexpr const char* kUnanswered = "unanswered";

// A failure or write text containing newlines would otherwise reach the other end as several
// answers. Each newline becomes a space instead.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE. A
    // short send continues from `sent`.
    ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // A zero or failing send, other than an interrupted one, gives up with false.
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// One line from `fd` into `line` (without its end), using `pending` for what was read beyond it.
// Without `wait`, answers false at once when no whole line is there. `gone` is set at the end.
bool ReadLine(int fd, std::string& pending, bool wait, std::string* line, bool* gone) {
  while (true) {
    std::size_t end = pending.find('\n');
    if (end != std::string::npos) {
      *line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return true;
    }
    // Once the peer is known to be gone, only lines already buffered can still be returned.
    if (*gone) return false;
    if (!wait) {
      pollfd ready{fd, POLLIN, 0};
      // A zero-timeout poll: without `wait`, nothing readable means false at once. A partial line
      // read earlier stays in `pending` for the next call.
      if (::poll(&ready, 1, 0) <= 0) return false;
    }
    char buffer[512];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    // An orderly close (0) or an error marks the peer gone. Any text after the last newline is
    // never returned.
    if (n <= 0) {
      *gone = true;
      return false;
    }
    pending.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

ElevatedConsole::ElevatedConsole(int socket) : socket_(socket) {}

ElevatedConsole::~ElevatedConsole() { ::close(socket_); }

bool ElevatedConsole::NextAnswer(bool wait, std::string* answer) {
  return ReadLine(socket_, pending_, wait, answer, &gone_);
}

bool ElevatedConsole::WaitsForCommand() {
  std::string answer;
  while (NextAnswer(false, &answer)) Note(answer);
  return idle_;
}

bool ElevatedConsole::AwaitIdle() {
  std::string answer;
  while (!idle_ && NextAnswer(true, &answer)) Note(answer);
  return idle_;
}

void ElevatedConsole::Note(const std::string& answer) {
  // Only "idle" and "unanswered" change state here. Nothing in this class resets `unanswered_`, so
  // one unanswered question stays reported.
  if (answer == kIdle) idle_ = true;
  if (answer == kUnanswered) unanswered_ = true;
}

bool ElevatedConsole::Run(const std::string& line, std::string* failure) {
  if (closed_ || !AwaitIdle() || !WriteAll(socket_, line + "\n")) {
    *failure = "the elevated process has ended";
    return false;
  }
  // Cleared right after sending, so the next AwaitIdle waits for a fresh "idle" instead of
  // trusting the one consumed before this line.
  idle_ = false;
  std::string answer;
  while (NextAnswer(true, &answer)) {
    Note(answer);
    // "done" and "fail ..." each end one command. Answers seen before them still pass through
    // Note.
    if (answer == kDone) return true;
    if (answer.rfind(kFail, 0) == 0) {
      *failure = answer.substr(std::char_traits<char>::length(kFail));
      return false;
    }
  }
  *failure = "the elevated process ended while it ran the line";
  return false;
}

std::vector<std::string> ElevatedConsole::TakeWrites() {
  std::vector<std::string> writes;
  std::string answer;
  while (NextAnswer(false, &answer)) {
    // Writes are collected. Other answers go to Note, so an "idle" or "unanswered" read here is
    // not lost.
    if (answer.rfind(kWrote, 0) == 0) {
      writes.push_back(answer.substr(std::char_traits<char>::length(kWrote)));
    } else {
      Note(answer);
    }
  }
  return writes;
}

void ElevatedConsole::EndOfCommands() {
  if (closed_ || !AwaitIdle()) return;
  idle_ = false;
  // The empty line is what ends the server's set-up phase: RunSetup stops reading at it.
  WriteAll(socket_, "\n");
}

void ElevatedConsole::Close() {
  // std::exchange makes a second Close do nothing. SHUT_WR ends only the host's sending, so the
  // server's read sees end of stream while its last answers can still be read.
  if (std::exchange(closed_, true)) return;
  ::shutdown(socket_, SHUT_WR);
}

bool ServerConsole::Next(std::string* line) {
  // "idle" goes out before every read. If it cannot be written, this counts as no more lines.
  if (!WriteAll(0, std::string(kIdle) + "\n")) return false;
  bool gone = false;
  // `gone` is fresh on each call, so every call tries standard input again.
  return ReadLine(0, pending_, true, line, &gone);
}

void ServerConsole::Unanswered() { WriteAll(0, std::string(kUnanswered) + "\n"); }

void ServerConsole::Ran(const std::string& failure) {
  // An empty failure sends "done". Otherwise "fail " plus the text, e.g. "fail no sheet".
  WriteAll(0, OneLine(failure.empty() ? std::string(kDone) : kFail + failure) + "\n");
}

void ServerConsole::Wrote(const std::string& line) { WriteAll(0, OneLine(kWrote + line) + "\n"); }

}  // namespace fingerhost
