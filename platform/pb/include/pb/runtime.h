#pragma once
// The 4GL runtime, one per process: the window classes of the loaded libraries and the host, the
// open windows, posted events, the application's globals and functions, and `sqlca`.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pb/files.h"
#include "pb/transaction.h"
#include "pb/window.h"

namespace pb {

using WindowFactory = Window* (*)();

// What a library of window classes exports under the C name "pb_class_table": its classes,
// ended by an entry whose name is null.
struct ClassEntry {
  const char* name;
  WindowFactory create;
};
using ClassTableFunction = const ClassEntry* (*)();

class Runtime {
 public:
  static Runtime& instance();

  // Loads a library of window classes (dlopen); throws std::runtime_error when it cannot.
  void load_library(const std::string& path);
  void register_class(const std::string& name, std::function<std::unique_ptr<Window>()> factory);
  bool has_class(const std::string& name) const { return classes_.count(name) != 0; }

  // Creates the window, raises create then open, and returns it (it may have closed itself in
  // open already). Throws std::invalid_argument for an unknown class.
  Window& open(const std::string& class_name, const std::string& parm = "");
  // Opens the window like open() and, when it is modal and still open, waits in the modal loop
  // (ui::run_modal_loop) until it has closed. Returns what it closed with; nothing when it closed
  // without a result or is still open because the loop ran out of user actions.
  std::optional<std::string> open_modal(const std::string& class_name,
                                        const std::string& parm = "");
  // Waits for an open window as open_modal does.
  std::optional<std::string> run_modal(Window& w);
  // The innermost modal window still open, or null.
  Window* modal_window() const;

  // The most recently opened window of that class still open, or null.
  Window* find_open(const std::string& class_name) const;
  std::vector<Window*> open_windows() const;

  // Runs posted events until none is left, then frees closed windows (not while a modal loop waits:
  // the opener's script is still running).
  void pump();

  // Globals of the application, all strings.
  bool has_global(const std::string& name) const { return globals_.count(name) != 0; }
  void declare_global(const std::string& name, const std::string& value = "") {
    globals_[name] = value;
  }
  // Throws std::out_of_range for an undeclared global.
  std::string& global(const std::string& name);
  const std::map<std::string, std::string>& globals() const { return globals_; }

  // Functions of the application that the windows call.
  using Function = std::function<long(const std::vector<std::string>& args)>;
  void register_function(const std::string& name, Function f) { functions_[name] = std::move(f); }
  // Throws std::out_of_range when the host has no such function.
  long call(const std::string& name, const std::vector<std::string>& args = {});

  Transaction& sqlca() { return sqlca_; }

  // The platform's drives, current directory and file functions.
  FileSystem& files() { return files_; }

  // Programs the windows may start (Run), by the name they start them with, and the executable of
  // this machine each stands for; nothing unregistered can be started.
  void register_program(const std::string& name, std::string executable) {
    programs_[name] = std::move(executable);
  }
  // Starts a registered program in the current directory with its standard streams on /dev/null,
  // waits for it and returns its exit status (128 + signal when killed); nothing when it could not
  // be started. `environment` adds or replaces variables of this process's environment, so a secret
  // never shows on a command line.
  using Environment = std::vector<std::pair<std::string, std::string>>;
  std::optional<int> run_and_wait(const std::string& name, const std::vector<std::string>& args,
                                  const Environment& environment = {});

  // The host hears every window that closes, with the result it closed with.
  std::function<void(const Window&)> on_closed;

  // Forgets every window, event, class, global and function (tests).
  void reset();

 private:
  friend class Window;
  void closing(Window& w);
  void post(Window& w, std::function<void()> event);

  std::map<std::string, std::function<std::unique_ptr<Window>()>> classes_;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<std::unique_ptr<Window>> closed_;
  struct ModalWait {
    Window* window;
    bool closed = false;
    std::optional<std::string> result;
  };
  std::vector<ModalWait*> modal_waits_;
  std::vector<std::pair<Window*, std::function<void()>>> posted_;
  std::map<std::string, std::string> globals_;
  std::map<std::string, Function> functions_;
  std::vector<void*> libraries_;
  Transaction sqlca_;
  FileSystem files_;
  std::map<std::string, std::string> programs_;
};

inline Transaction& sqlca() { return Runtime::instance().sqlca(); }
inline std::string& global(const std::string& name) { return Runtime::instance().global(name); }
inline FileSystem& files() { return Runtime::instance().files(); }

}  // namespace pb
