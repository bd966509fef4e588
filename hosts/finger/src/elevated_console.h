#pragma once
// The console between finger-host and the elevated server process it had started: a stream
// socket that is the server's standard input. The host sends command lines; the server answers
// "idle" when it waits for one and "done" or "fail TEXT" when it has run one. What the server
// prints goes to the output both share, each line prefixed "elevated: ".
#include <string>
#include <vector>

namespace fingerhost {

// The host's end. The server may also say "unanswered" at any time: a question of its found no
// queued answer.
class ElevatedConsole {
 public:
  explicit ElevatedConsole(int socket);
  ~ElevatedConsole();
  ElevatedConsole(const ElevatedConsole&) = delete;
  ElevatedConsole& operator=(const ElevatedConsole&) = delete;

  // Whether the server waits for a command now; looks at what has arrived without waiting.
  bool WaitsForCommand();
  // Waits until the server waits for a command, sends `line` and waits until it has run it.
  // False with the reason when it failed or the server is gone.
  bool Run(const std::string& line, std::string* failure);
  // Sends the empty line, once the server waits for a command: no more come now.
  void EndOfCommands();
  // No command will ever come: the server's next wait for one ends.
  void Close();
  bool Gone() const { return gone_; }
  // The registry writes the server on screen has told of so far, without waiting.
  std::vector<std::string> TakeWrites();
  // A question there found no answer; reads what has arrived without waiting.
  bool LeftAQuestionUnanswered() {
    WaitsForCommand();
    return unanswered_;
  }

 private:
  // The next answer of the server; false when it is gone (or, without waiting, none is there).
  bool NextAnswer(bool wait, std::string* answer);
  bool AwaitIdle();
  void Note(const std::string& answer);

  int socket_;
  std::string pending_;
  bool idle_ = false;
  bool gone_ = false;
  bool closed_ = false;
  bool unanswered_ = false;
};

// The server's end, on its standard input.
class ServerConsole {
 public:
  // Says "idle" and reads the next line; false when the host has no more.
  bool Next(std::string* line);
  // Says how the line went: empty `failure` for "done".
  void Ran(const std::string& failure);
  // On screen, where no host reads what it prints: tells of one registry write.
  void Wrote(const std::string& line);
  // Says that a question of this process found no answer.
  void Unanswered();

 private:
  std::string pending_;
};

}  // namespace fingerhost
