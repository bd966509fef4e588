#pragma once
// The scripted ledger host: seeds the suite's session and store, registers the component, creates
// LedgerParamLib.SystemSetting by ProgID, calls it, and drives the modal dialog it opens one
// command line at a time.
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gui_module.h"
#include "hostscript/box_answers.h"
#include "hostscript/command_table.h"
#include "hostscript/script_runner.h"
#include "ui/message_box.h"

namespace com {
class Form;
class Control;
class Grid;
class Menu;
}  // namespace com

namespace ledgerhost {

struct Options {
  std::optional<std::string> db;  // SQLite file of the suite's store; none: in memory
  bool demo = false;
  std::string library;  // path of the component
  // The two builds of the component, named by the register and unregister commands.
  std::string full_library, older_library;
  std::filesystem::path registry;  // root of the registry stand-in
  bool interactive = false;
  // Drawn after the script ran to its end: the dialog still open then, else the suite's window.
  std::optional<std::string> screenshot;
};

class LedgerHost {
 public:
  LedgerHost(std::ostream& out, std::ostream& err);
  ~LedgerHost();

  // Returns false with the reason on err when the store or the component cannot be used.
  bool start(const Options& options);
  // Runs commands until the end of input; returns the exit code (0, 1 script error, 2 unanswered
  // question).
  int run(std::istream& in);
  // Shows the suite's window on screen until it closes; returns the exit code.
  int run_gui(int& argc, char** argv);

 private:
  // Runs lines while the modal dialog is open, until the end of input.
  void run_dialog(com::Form& dialog);
  // The dialog the commands act on (and whether its pop-up menu is open), for the prompt.
  std::string where();
  using Args = hostscript::Args;
  // The commands, in the order the help lists them.
  std::vector<hostscript::Command> command_rows();
  void init_balance(const Args& args);
  void click(const Args& args);
  void check(const Args& args);
  void type_text(const Args& args);
  void pick_date(const Args& args);
  void tab(const Args& args);
  void cell(const Args& args);
  void show_command(const Args& args);
  // Grids, trees, typed characters and pop-up menus (grid_commands.cpp).
  com::Grid& usable_grid(const std::string& name);
  std::pair<int, int> grid_cell(const com::Grid& grid, const std::string& col,
                                const std::string& row, bool past_end = false);
  void grid_click(const Args& args);
  void grid_right_click(const Args& args);
  void grid_goto(const Args& args);
  void grid_choose(const Args& args);
  void tree_select(const Args& args);
  void key_press(const Args& args);
  void show_popup(com::Form& form, com::Menu& menu);
  void call_component(const std::string& method);
  ui::Answer answer_box(const ui::MessageBoxRequest& request);

  com::Form& dialog();
  com::Control& control(const std::string& name);
  void show(const com::Control& c);
  void get(const com::Control& c, const std::vector<std::string>& names);
  void sql(const std::string& statement);
  // Draws the form (null: the suite's window) into a PNG file and prints its size.
  void screenshot(com::Form* form, const std::string& path);
  GuiModule& gui();

  std::ostream& out_;
  std::ostream& err_;
  std::istream* in_ = nullptr;  // where a person at a terminal answers questions
  bool demo_ = false;
  std::string library_;
  std::string full_library_, older_library_;
  // register/unregister full|older: runs that build's self-registration.
  void registration(const Args& args);
  std::vector<com::Form*> dialogs_;
  hostscript::BoxAnswers answers_;
  std::string line_;  // the command line being run, as typed
  hostscript::CommandTable commands_;
  hostscript::ScriptRunner runner_;
  std::optional<std::string> final_screenshot_;
  bool screenshot_failed_ = false;
  GuiSession session_{"manager", "CHS", "GL"};
  GuiCalls calls_;
  std::unique_ptr<GuiModule> gui_;
};

}  // namespace ledgerhost
