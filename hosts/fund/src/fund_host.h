#pragma once
// The scripted fund host: signs in through its globals, opens the database, loads the window
// library and drives windows one command line at a time.
#include <deque>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gui_module.h"
#include "hostscript/box_answers.h"
#include "hostscript/command_table.h"
#include "hostscript/script_runner.h"
#include "pb/transaction.h"
#include "pb/window.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"

namespace fundhost {

struct Options {
  std::optional<std::string> db;    // SQLite file; none: in memory
  std::optional<std::string> odbc;  // an ODBC connection string without a password: a server
  bool demo = false;
  std::string library;       // path of the window library
  std::string query_tool;    // the program the windows start as isqlw
  bool interactive = false;  // a person at a terminal: errors do not end the session
};

// The environment variable that holds the server password for --odbc.
inline constexpr const char* kPasswordVariable = "OPTDESK_ODBC_PASSWORD";

class FundHost {
 public:
  FundHost(std::ostream& out, std::ostream& err);
  ~FundHost();

  // Returns false with the reason on err when the database or library cannot be used.
  bool start(const Options& options);
  // Runs commands until the end of input; returns the exit code (0, 1 script error, 2 unanswered
  // question).
  int run(std::istream& in);
  // Signs in through a form and shows w_main as a real main window until it closes.
  int run_gui(int& argc, char** argv);
  // Draws the current window (w_main when no other is open) into a PNG file and prints
  // `screenshot "PATH" WxH`; false with the reason on err.
  bool screenshot(const std::string& path);

 private:
  bool connect_server(pb::Transaction& sqlca, const std::string& connection);
  // The window the commands act on, for the prompt at a terminal.
  std::string where();

  using Args = hostscript::Args;
  // The commands, in the order the help lists them.
  std::vector<hostscript::Command> command_rows();
  ui::Answer answer_box(const ui::MessageBoxRequest& request);
  std::optional<std::string> answer_file_dialog(const ui::FileDialogRequest& request);

  pb::Window& current();
  ui::Control& control(const std::string& name);
  void require_enabled(const ui::Control& c);
  void show(const ui::Control& c);
  void print(const std::string& name);
  void sql(const std::string& statement);
  void today(const Args& args);
  void open_window(const Args& args);
  void key(const Args& args);
  void click(const Args& args);
  void type_text(const Args& args);
  void choose(const Args& args);
  void items(const Args& args);
  void tree_command(const Args& args);  // select, expand, doubleclick
  void cell(const Args& args);
  void show_command(const Args& args);
  void draw(const std::string& path);

  std::ostream& out_;
  std::ostream& err_;
  std::istream* in_ = nullptr;  // where a person at a terminal answers questions
  hostscript::BoxAnswers answers_;
  std::deque<std::string> files_;
  std::unique_ptr<GuiModule> gui_;  // loaded when a window is first drawn
  std::string line_;                // the command line being run, as typed
  hostscript::CommandTable commands_;
  hostscript::ScriptRunner runner_;
};

}  // namespace fundhost
