/*
 * Runs the ledger host: a script runner reads lines, and command_rows maps each command word to a
 * handler. The handlers seed the suite's store and settings, create the component by its ProgID
 * and call it, and act on the open dialog's controls the way a user would. The constructor
 * installs the modal, pop-up and message-box drivers. When the component shows a dialog,
 * run_dialog pushes it on dialogs_ and keeps stepping the script until it unloads, and commands
 * act on dialogs_.back(). start must succeed before run or run_gui. Screenshots and the on-screen
 * window go through the GUI module, which is loaded on first use.
 */
#include "ledger_host.h"

#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <utility>

#include "adjust_seed.h"
#include "com/activation.h"
#include "com/error.h"
#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/date_picker.h"
#include "com/forms/form.h"
#include "com/forms/grid.h"
#include "com/forms/int_text.h"
#include "com/forms/menu.h"
#include "com/forms/option_button.h"
#include "com/forms/tab_control.h"
#include "com/forms/text_box.h"
#include "com/forms/tree_view.h"
#include "control_args.h"
#include "database.h"
#include "demo.h"
#include "hostscript/command_table.h"
#include "hostscript/numbers.h"
#include "hostscript/script.h"
#include "suite.h"
#include "win32/registry.h"

namespace ledgerhost {
namespace {

using namespace hostscript;  // the line grammar and its errors

// Both run and calls_.run create the component through this ProgID, so whichever build is
// registered serves it.
constexpr const char* kProgID = "LedgerParamLib.SystemSetting";

// Each piece keeps its semicolon; for "A;\nB;\n" the database gets "A;" then "B;". Text after the
// last semicolon-newline is dropped.
void exec_script(suite::Database& db, const std::string& script) {
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find(";\n", start);
    if (end == std::string::npos) break;
    db.Exec(script.substr(start, end - start + 1));
    start = end + 2;
  }
}

// The literal word NULL becomes a database null; any other text is stored as a string.
com::Variant nullable(const std::string& s) {
  return s == "NULL" ? com::Variant::Null() : com::Variant(s);
}

// For language EN and subsystem GL this gives "Language=EN;SUBID=GL;R7Version=STD;".
std::string props_for(const GuiSession& session) {
  return "Language=" + session.language + ";SUBID=" + session.subsystem + ";R7Version=STD;";
}

}  // namespace

// runner_ is handed commands_, so commands_ has to be built before it.
LedgerHost::LedgerHost(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), commands_(command_rows()), runner_(commands_, out, err) {
  // Every command runs inside this wrapper. It first records the raw line, because the sql command
  // reparses it.
  runner_.set_around([this](const Args&, const std::string& line,
                            const std::function<void()>& run) {
    line_ = line;
    try {
      run();
    } catch (const com::ComError& e) {
      // An error no handler trapped: the real host would end here; a script sees it and goes on.
      out_ << "error number=" << e.info().number << " description=" << quote(e.info().description)
           << " source=" << quote(e.info().source) << "\n";
    }
  });
  // From here on, message boxes, modal dialogs and pop-up menus raised by the component are driven
  // by this host's script. Each lambda captures this, which is why the destructor clears them.
  ui::set_message_box_handler([this](const ui::MessageBoxRequest& r) { return answer_box(r); });
  com::SetModalDriver([this](com::Form& form) { run_dialog(form); });
  com::SetPopupDriver([this](com::Form& form, com::Menu& menu) { show_popup(form, menu); });
  // The window module reads and replaces the session through these calls.
  calls_.session = [this] { return session_; };
  // Signing in updates the suite's user and language and rewrites this process's PropsString, so a
  // later component call sees the new language and sub-system.
  calls_.sign_in = [this](const GuiSession& session) {
    session_ = session;
    suite::Suite& s = suite::Suite::Get();
    s.user = session.user;
    s.language = session.language;
    s.shared_properties[{getpid(), "PropsString"}] = com::Variant(props_for(session));
  };
  // Returns "" on success. A ComError is turned into the same error line the script shows: it is
  // printed, flushed and also returned to the window.
  calls_.run = [this](const std::string& method) {
    std::ostringstream failure;
    try {
      com::Variant component = com::CreateObject(kProgID);
      com::Call(component, method);
    } catch (const com::ComError& e) {
      failure << "error number=" << e.info().number
              << " description=" << quote(e.info().description)
              << " source=" << quote(e.info().source);
      out_ << failure.str() << "\n" << std::flush;
    }
    return failure.str();
  };
}

// The module shuts down first; then every hook that captured this is cleared so nothing calls into
// a destroyed host.
LedgerHost::~LedgerHost() {
  gui_.reset();
  com::SetModalDriver(nullptr);
  com::SetPopupDriver(nullptr);
  ui::set_message_box_handler(nullptr);
  suite::Suite::Get().trace = nullptr;
}

// The order matters: the registry root is set before classes and the server are registered, and
// the demo rows go in only after Reset has made the store.
bool LedgerHost::start(const Options& options) {
  runner_.set_interactive(options.interactive, "ledger-host: type help for the commands",
                          [this] { return where(); });
  demo_ = options.demo;
  library_ = options.library;
  final_screenshot_ = options.screenshot;
  full_library_ = options.full_library;
  older_library_ = options.older_library;
  win32::RegSetRoot(options.registry);
  suite::RegisterSuiteClasses();
  suite::Suite& s = suite::Suite::Get();
  try {
    // Without a database option the store lives in memory and starts empty.
    s.Reset(options.db.value_or(":memory:"));
    if (options.demo) exec_script(s.db(), kDemoSql);
  } catch (const com::ComError& e) {
    err_ << "cannot prepare the suite's store: " << e.what() << "\n";
    return false;
  }
  // The machine's name as the component asks for it, the same on every machine.
  setenv("COMPUTERNAME", "LEDGER-PC", 1);
  // PropsString starts from session_'s initial values; ZRLogin holds a login object made by the
  // suite.
  s.shared_properties[{getpid(), "PropsString"}] = com::Variant(props_for(session_));
  s.shared_properties[{getpid(), "ZRLogin"}] = com::Variant(suite::MakeLoginObject());
  // Trace lines from the suite land in the same output as the script's answers.
  s.trace = [this](const std::string& line) { out_ << line << "\n"; };
  // A failed registration stops start, so no script runs without a component to create.
  if (com::RegisterServer(library_) != com::S_OK) {
    err_ << "cannot register " << library_ << "\n";
    return false;
  }
  return true;
}

// Only an interactive runner hands over the input stream; otherwise null is passed.
ui::Answer LedgerHost::answer_box(const ui::MessageBoxRequest& r) {
  return answers_.answer(r, out_, runner_.interactive() ? in_ : nullptr);
}

// Commands act on the innermost dialog, the one most recently pushed by run_dialog.
com::Form& LedgerHost::dialog() {
  if (dialogs_.empty()) throw ScriptError("no dialog is open");
  return *dialogs_.back();
}

// Names are looked up in the innermost dialog only.
com::Control& LedgerHost::control(const std::string& name) {
  com::Control* c = dialog().Find(name);
  if (!c) throw ScriptError("unknown control " + name + " in " + dialog().name());
  return *c;
}

// Prints a single line with the name, the kind and the listed properties, and then, indented, the
// tabs, grid rows or tree items. get reaches unlisted properties.
void LedgerHost::show(const com::Control& c) {
  out_ << c.name() << " " << c.kind();
  for (const auto& p : c.properties())
    if (p.listed) out_ << field(p.name, p.get());
  if (!c.tag().empty()) out_ << field("tag", c.tag());
  if (!c.tool_tip().empty()) out_ << field("tooltip", c.tool_tip());
  // Grid extras appear only when they differ from a fresh grid. Widths list only columns with a
  // positive width, as in 1:1200,3:800.
  if (auto* grid = dynamic_cast<const com::Grid*>(&c)) {
    // Only what a grid's script changed, so a plain grid's line stays as it was.
    if (grid->operation_mode() != com::Grid::kModeNormal)
      out_ << field("mode", std::to_string(grid->operation_mode()));
    if (grid->active_row() > 0) out_ << field("active", grid->property("activecell")->get());
    if (grid->edit_mode()) out_ << field("editing", "1");
    std::string widths;
    for (int col = 1; col <= grid->max_cols(); ++col)
      if (grid->col_width(col) > 0)
        widths += (widths.empty() ? "" : ",") + std::to_string(col) + ":" +
                  com::Variant(grid->col_width(col)).ToString();
    if (!widths.empty()) out_ << field("widths", widths);
  }
  if (auto* tree = dynamic_cast<const com::TreeView*>(&c); tree && tree->indentation() > 0)
    out_ << field("indentation", std::to_string(tree->indentation()));
  out_ << "\n";
  if (auto* tabs = dynamic_cast<const com::TabControl*>(&c)) {
    for (int i = 0; i < tabs->tabs(); ++i)
      out_ << "  tab " << i << " caption=" << quote(tabs->caption(i))
           << " visible=" << tabs->tab_visible(i) << "\n";
  }
  if (auto* grid = dynamic_cast<const com::Grid*>(&c)) {
    // Row 0 holds the headers and prints bare text. In other rows a locked cell prints bare, and
    // an unlocked one gets (list) for a drop-down or (open) for free typing, as in row 1 "a"(open)
    // "b".
    for (int row = 0; row <= grid->max_rows(); ++row) {
      out_ << "  row " << row;
      for (int col = 1; col <= grid->max_cols(); ++col) {
        out_ << " " << quote(grid->cell(col, row));
        if (row == 0 || grid->cell_locked(col, row)) continue;
        out_ << (grid->cell_list(col, row) ? "(list)" : "(open)");
      }
      out_ << "\n";
    }
  }
  if (auto* tree = dynamic_cast<const com::TreeView*>(&c)) {
    // Indentation is two spaces per level plus two, so top-level items sit under the control line
    // at the same depth as grid rows.
    for (auto [node, depth] : tree->Walk())
      out_ << std::string(2 * (depth + 1), ' ') << "item data=" << quote(node->key)
           << " label=" << quote(node->text) << " button=" << tree->HasChildren(node->key)
           << " selected=" << (tree->selected() == node->key)
           << (node->image.empty() ? "" : field("image", node->image))
           << (node->selected_image.empty() ? "" : field("selectedimage", node->selected_image))
           << "\n";
  }
}

void LedgerHost::get(const com::Control& c, const std::vector<std::string>& names) {
  // Every name is checked before anything prints: a script error leaves no half answer.
  std::vector<const ui::Control::Property*> props;
  for (const auto& name : names) {
    const ui::Control::Property* p = c.property(name);
    if (!p) throw ScriptError(c.name() + " has no property " + name);
    props.push_back(p);
  }
  // substr(1) drops the first character of field's text, giving C.name=value.
  for (const auto* p : props) out_ << c.name() << "." << field(p->name, p->get()).substr(1) << "\n";
}

// Each result row prints as row: v1|v2, with NULL for a null. A failing statement prints sql error
// and the script goes on.
void LedgerHost::sql(const std::string& statement) {
  try {
    suite::Rows rows = suite::Suite::Get().db().Query(statement);
    for (const auto& row : rows.rows) {
      out_ << "row: ";
      for (size_t i = 0; i < row.size(); ++i)
        out_ << (i ? "|" : "") << (row[i].IsNull() ? "NULL" : row[i].ToString());
      out_ << "\n";
    }
  } catch (const com::ComError& e) {
    out_ << "sql error: " << e.info().description << "\n";
  }
}

// Only the two methods are allowed, and only while no dialog is open. A ComError prints the same
// line as the wrapper in the constructor.
void LedgerHost::call_component(const std::string& method) {
  if (method != "SystemSetting" && method != "AdjustPeriodOpen")
    throw ScriptError("unknown method " + method);
  if (!dialogs_.empty()) throw ScriptError("a dialog is open");
  try {
    com::Variant component = com::CreateObject(kProgID);
    com::Call(component, method);
  } catch (const com::ComError& e) {
    out_ << "error number=" << e.info().number << " description=" << quote(e.info().description)
         << " source=" << quote(e.info().source) << "\n";
  }
}

// register and unregister both come here, with args[0] naming which one. The library paths come
// from start's options, and any result other than S_OK is a script error.
void LedgerHost::registration(const Args& args) {
  const std::string& build = args[1];
  if (build != "full" && build != "older") throw ScriptError(args[0] + " takes full or older");
  const std::string& library = build == "full" ? full_library_ : older_library_;
  com::HRESULT hr =
      args[0] == "register" ? com::RegisterServer(library) : com::UnregisterServer(library);
  if (hr != com::S_OK) throw ScriptError(args[0] + " " + build + " failed");
}

// Each row gives the word, its argument synopsis, help text, the fewest and most arguments after
// the word, the handler and an optional usage message. member binds a member function to this.
std::vector<hostscript::Command> LedgerHost::command_rows() {
  using C = hostscript::Command;
  auto member = [this](void (LedgerHost::*f)(const Args&)) {
    return [this, f](const Args& a) { (this->*f)(a); };
  };
  return {
      {"props", "TEXT", "the session property string of this process", 1, 1,
       [](const Args& a) {
         suite::Suite::Get().shared_properties[{getpid(), "PropsString"}] = com::Variant(a[1]);
       }},
      {"profile", "CAT KEY VALUE [LEVEL]", "store a profile entry (VALUE NULL: no value)", 3, 4,
       [](const Args& a) {
         // This is an upsert on category and key: a repeated key replaces FValue and FLevel, and
         // an update leaves FReadonly as it was. A missing LEVEL stores null.
         suite::Suite::Get().db().Exec(
             "INSERT INTO t_SystemProfile (FCategory, FKey, FValue, FLevel) VALUES (?1, ?2, ?3, "
             "?4) "
             "ON CONFLICT (FCategory, FKey) DO UPDATE SET FValue = excluded.FValue, FLevel = "
             "excluded.FLevel",
             {a[1], a[2], nullable(a[3]),
              a.size() == 5 ? com::Variant(number(a[4])) : com::Variant::Null()});
       }},
      {"spec", "SECTION KEY N", "the edition fixes an option (N below 0: not fixed)", 3, 3,
       [](const Args& a) {
         // Section and key are stored in lower case whatever case the script used.
         std::string section = a[1], key = a[2];
         for (auto* t : {&section, &key})
           for (auto& ch : *t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
         suite::Suite::Get().spec_items[{section, key}] = number(a[3]);
       }},
      {"setting", "SECTION KEY VALUE", "a setting of the suite (its utility object's GetSetting)",
       3, 3,
       [](const Args& a) {
         suite::Suite::Get().settings[{a[1], a[2]}] = a[3];
       }},
      {"account", "ID NUMBER LEVEL GROUP [DETAIL [NAME]]", "add an account", 4, 6,
       [](const Args& a) {
         // A missing DETAIL stores 0 and a missing NAME an empty string.
         suite::Suite::Get().db().Exec(
             "INSERT INTO t_Account (FAccountID, FNumber, FLevel, FGroupID, FDetailID, FName) "
             "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
             {number(a[1]), a[2], number(a[3]), number(a[4]), a.size() > 5 ? number(a[5]) : 0,
              a.size() > 6 ? a[6] : std::string()});
       }},
      {"admin", "yes|no", "administrator of the account set", 1, 1,
       [](const Args& a) {
         if (a[1] != "yes" && a[1] != "no") throw ScriptError("admin takes yes or no");
         suite::Suite::Get().administrator = a[1] == "yes";
       }},
      {"rights", "HEX", "the rights held", 1, 1,
       [](const Args& a) {
         // Hex up to 0xFFFFFFFF; "1F" sets rights to 31, and anything that does not parse is
         // refused.
         auto v = parse_unsigned(a[1], 0xFFFFFFFFu, 16);
         if (!v) throw ScriptError("not a hexadecimal number: " + a[1]);
         suite::Suite::Get().rights = static_cast<std::uint32_t>(*v);
       }},
      {"lock", "FUNC USER", "another user holds a function", 2, 2,
       [](const Args& a) {
         suite::Suite::Get().db().Exec(
             "INSERT INTO t_TaskLock (FFuncCode, FUserName) VALUES (?1, ?2)", {a[1], a[2]});
       }},
      {"computer", "NAME", "the machine's name (too long: the component sees none)", 1, 1,
       [](const Args& a) { setenv("COMPUTERNAME", a[1].c_str(), 1); }},
      {"language", "CODE", "the suite's current language", 1, 1,
       [](const Args& a) { suite::Suite::Get().language = a[1]; }},
      {"translate", "LANG TEXT TRANSLATION", "a translation of the resource loader", 3, 3,
       [](const Args& a) { suite::Suite::Get().translations[a[1]][a[2]] = a[3]; }},
      {"currency", "NUMBER NAME", "the base currency", 2, 2,
       [](const Args& a) {
         suite::Suite::Get().currency_number = a[1];
         suite::Suite::Get().currency_name = a[2];
       }},
      {"pick", "NUMBER|cancel...", "queue account look-up picks", 1, C::kAny,
       [](const Args& a) {
         // cancel is queued as an empty pick; picks are queued in the order given.
         for (size_t i = 1; i < a.size(); ++i)
           suite::Suite::Get().lookup_picks.push_back(a[i] == "cancel" ? "" : a[i]);
       },
       "pick takes account numbers or cancel"},
      {"initbalance", "accept|refuse FLAG|error TEXT", "queue an initial-balance answer", 1, 2,
       member(&LedgerHost::init_balance)},
      {"adjust", kAdjustArguments, "the suite's adjusting periods and how their servers answer", 2,
       C::kAny, [](const Args& a) { AdjustSeed(a); },
       "adjust takes define, status, unposted, used, may or fail"},
      {"sql", "STATEMENT", "query the suite's store; prints row: v1|v2...", 1, C::kAny,
       [this](const Args& a) {
         // The statement is the line's text after the first "sql", so its spacing and quotes
         // survive tokenizing. When the line is one quoted argument, the unquoted a[1] is used
         // instead.
         std::string rest = line_.substr(line_.find("sql") + 3);
         sql(a.size() == 2 && rest.find('"') != std::string::npos ? a[1] : rest);
       },
       "sql takes a statement"},
      {"register", "full|older",
       "register a build of the component (it serves the class from now on)", 1, 1,
       member(&LedgerHost::registration)},
      {"unregister", "full|older", "unregister a build of the component", 1, 1,
       member(&LedgerHost::registration)},
      {"run", "SystemSetting|AdjustPeriodOpen", "create the component and call it", 1, 1,
       [this](const Args& a) { call_component(a[1]); },
       "run takes SystemSetting or AdjustPeriodOpen"},
      {"click", "C", "click a button, check box, option button or menu item", 1, 1,
       member(&LedgerHost::click)},
      {"check", "C 0|1|2", "set a check box as a user does", 2, 2, member(&LedgerHost::check)},
      {"text", "C VALUE", "type VALUE into a box (it keeps the focus)", 2, 2,
       member(&LedgerHost::type_text)},
      {"date", "C YYYY-MM-DD", "pick a date in a date picker as a user does", 2, 2,
       member(&LedgerHost::pick_date)},
      {"leave", "", "the focus leaves the box that has it", 0, 0,
       [this](const Args&) { dialog().LeaveByUser(); }},
      {"tab", "C N", "switch the tab control C to tab N", 2, 2, member(&LedgerHost::tab)},
      {"cell", "C COL ROW VALUE", "type into a grid cell", 4, 4, member(&LedgerHost::cell)},
      {"key", "CODE [SHIFT]", "press a key in the dialog (27 closes an open pop-up menu)", 1, 2,
       [this](const Args& a) {
         // While a pop-up menu is open, only Escape is accepted, and it dismisses the menu.
         // Otherwise the key goes down with SHIFT, or 0 when SHIFT is left out.
         com::Form& f = dialog();
         const int code = number(a[1]);
         if (!f.popup()) {
           f.KeyDownByUser(code, a.size() == 3 ? number(a[2]) : 0);
         } else if (code == com::vbKeyEscape) {
           f.DismissPopup();
         } else {
           throw ScriptError("a pop-up menu is open: click an item or press 27");
         }
       },
       "key takes a key code and shift"},
      {"keypress", "CODE", "type the character CODE into the control with the focus", 1, 1,
       member(&LedgerHost::key_press)},
      {"cellclick", "C COL ROW", "click a grid cell", 3, 3, member(&LedgerHost::grid_click)},
      {"dblclick", "C COL ROW", "double-click a grid cell", 3, 3, member(&LedgerHost::grid_click)},
      {"rclick", "C ROW", "press the right button on a grid row", 2, 2,
       member(&LedgerHost::grid_right_click)},
      {"goto", "C COL ROW", "move a grid's current cell (ROW one past the last: off the end)", 3, 3,
       member(&LedgerHost::grid_goto)},
      {"choose", "C COL ROW ITEM", "choose an item of a grid's drop-down cell", 4, 4,
       member(&LedgerHost::grid_choose)},
      {"select", "C KEY", "select the tree item KEY", 2, 2, member(&LedgerHost::tree_select)},
      {"close", "", "the dialog's close box", 0, 0,
       [this](const Args&) { dialog().CloseByUser(); }},
      {"focus", "", "print the control that has the focus", 0, 0,
       [this](const Args&) {
         // Prints none when no control has the focus.
         com::Control* active = dialog().active_control();
         out_ << "focus " << (active ? active->name() : std::string("none")) << "\n";
       }},
      {"answer", "A...", "queue answers to questions: yes no cancel ok", 0, C::kAny,
       [this](const Args& a) { answers_.queue(a); }},
      {"show", "[C]", "print the dialog's controls, or one", 0, 1,
       member(&LedgerHost::show_command), "show takes at most one control"},
      {"get", "C PROP...", "print C.PROP=VALUE for properties of C, listed by show or not", 2,
       C::kAny,
       [this](const Args& a) {
         get(control(a[1]), {a.begin() + 2, a.end()});
       },
       "get takes a control and one or more properties"},
      {"screenshot", "PATH", "draw the open dialog (else the suite's window) into a PNG file", 1, 1,
       [this](const Args& a) { screenshot(dialogs_.empty() ? nullptr : dialogs_.back(), a[1]); },
       "screenshot takes a file name"},
      {"help", "", "this list", 0, C::kAny,
       [this](const Args&) {
         // The help text is built from the same table rows the runner dispatches on.
         out_ << "commands:\n";
         commands_.print_help(out_);
       }},
  };
}

// Both the word and the count must match, so "initbalance refuse" without a flag is refused.
// accept queues the answer's default values, and error keeps the default accept with the text set.
void LedgerHost::init_balance(const Args& args) {
  suite::InitBalanceAnswer a;
  if (args[1] == "accept" && args.size() == 2) {
  } else if (args[1] == "refuse" && args.size() == 3) {
    a.accept = false;
    a.success_flag = number(args[2]);
  } else if (args[1] == "error" && args.size() == 3) {
    a.error = args[2];
  } else {
    throw ScriptError("initbalance takes accept, refuse FLAG or error TEXT");
  }
  suite::Suite::Get().init_balance_answers.push_back(a);
}

void LedgerHost::click(const Args& args) {
  com::Control& c = control(args[1]);
  // Menu items are handled before the pop-up check, because clicking an item is how an open pop-up
  // gets answered. ClickByUser returning false means the item's pop-up is not open.
  if (auto* menu = dynamic_cast<com::Menu*>(&c)) {
    if (!menu->enabled()) throw ScriptError(c.name() + " is disabled");
    if (!menu->ClickByUser()) throw ScriptError(c.name() + " is in a pop-up menu that is not open");
    return;
  }
  // Any other control is refused while a pop-up is open.
  if (dialog().popup()) throw ScriptError("a pop-up menu is open: click an item or press 27");
  require_usable(c);
  // Check boxes toggle, option buttons get chosen, and anything else must be a command button or
  // the click is refused.
  if (auto* box = dynamic_cast<com::CheckBox*>(&c)) {
    box->ClickByUser();
  } else if (auto* option = dynamic_cast<com::OptionButton*>(&c)) {
    option->ChooseByUser();
  } else {
    as<com::CommandButton>(c, "clickable").ClickByUser();
  }
}

void LedgerHost::check(const Args& args) {
  auto& box = as<com::CheckBox>(control(args[1]), "a check box");
  require_usable(box);
  int v = number(args[2]);
  // Only 0, 1 and 2 are taken.
  if (v < 0 || v > 2) throw ScriptError("a check box takes 0, 1 or 2");
  box.SetValueByUser(v);
}

void LedgerHost::type_text(const Args& args) {
  auto& box = as<com::TextBox>(control(args[1]), "a text box");
  require_usable(box);
  if (box.locked()) throw ScriptError(box.name() + " is locked");
  // A whole-number box needs is_number to pass before typing. A decimal box gets the raw text for
  // its own parsing, and a plain box takes any text.
  if (auto* whole = dynamic_cast<com::IntText3D*>(&box)) {
    if (!is_number(args[2])) throw ScriptError(box.name() + " takes a whole number");
    whole->TypeNumberByUser(args[2]);
  } else if (auto* decimal = dynamic_cast<com::FloatTextBox*>(&box)) {
    decimal->TypeNumberByUser(args[2]);
  } else {
    box.TypeByUser(args[2]);
  }
}

void LedgerHost::pick_date(const Args& args) {
  auto& picker = as<com::DatePicker>(control(args[1]), "a date picker");
  require_usable(picker);
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The %c catches trailing text: a match count of 4 means something followed the day, and the
  // date is refused.
  if (std::sscanf(args[2].c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 || m > 12 ||
      d < 1 || d > 31)
    throw ScriptError("date takes YYYY-MM-DD");
  const double serial = com::Variant::FromDate(y, m, d).DateSerial();
  int yy = 0, mm = 0, dd = 0;
  com::DateParts(serial, &yy, &mm, &dd);
  // The date is turned into a serial and back. A day such as the 31st of a 30-day month comes back
  // different and is refused.
  if (yy != y || mm != m || dd != d) throw ScriptError("no day " + args[2]);
  if (!picker.PickByUser(serial)) throw ScriptError(picker.name() + " refuses " + args[2]);
}

void LedgerHost::tab(const Args& args) {
  auto& tabs = as<com::TabControl>(control(args[1]), "a tab control");
  require_usable(tabs);
  int t = number(args[2]);
  // Tabs are 0-based, and a hidden tab cannot be selected.
  if (t < 0 || t >= tabs.tabs() || !tabs.tab_visible(t))
    throw ScriptError("no visible tab " + args[2]);
  tabs.SelectByUser(t);
}

void LedgerHost::cell(const Args& args) {
  auto& grid = as<com::Grid>(control(args[1]), "a grid");
  require_usable(grid);
  int col = number(args[2]), row = number(args[3]);
  // The bounds match grid_cell without past_end: 1-based, up to max_rows.
  if (col < 1 || col > grid.max_cols() || row < 1 || row > grid.max_rows())
    throw ScriptError("no cell " + args[2] + " " + args[3] + " in " + grid.name());
  if (!grid.TypeByUser(col, row, args[4]))
    throw ScriptError("cell " + args[2] + " " + args[3] +
                      " is locked, a drop-down cell or in row selection");
}

void LedgerHost::show_command(const Args& args) {
  // Without a control, the form's header line is printed and then every control in the form's
  // order.
  if (args.size() == 2) {
    show(control(args[1]));
  } else {
    com::Form& f = dialog();
    out_ << f.name() << " form title=" << quote(f.title()) << "\n";
    for (const auto& c : f.controls()) show(static_cast<const com::Control&>(*c));
  }
}

// Prompt text: the innermost dialog's name, with " popup" added while a pop-up is open. It is
// empty when no dialog is open.
std::string LedgerHost::where() {
  if (dialogs_.empty()) return "";
  com::Form& f = *dialogs_.back();
  return f.popup() ? f.name() + " popup" : f.name();
}

// Called by the modal driver when the component shows a dialog. A nested dialog is pushed on top,
// and script lines run until this dialog unloads or the script ends.
void LedgerHost::run_dialog(com::Form& dialog) {
  dialogs_.push_back(&dialog);
  while (dialog.loaded() && runner_.step()) {
  }
  // The script ended with this dialog open: it is what --screenshot draws.
  if (dialog.loaded() && final_screenshot_) {
    // Exchanging clears final_screenshot_, so enclosing dialogs and run do not draw it a second
    // time.
    std::string path = *std::exchange(final_screenshot_, std::nullopt);
    try {
      screenshot(&dialog, path);
    } catch (const ScriptError& e) {
      err_ << "screenshot: " << e.what() << "\n";
      // The failure is remembered so that run returns 1 even though the script went on.
      screenshot_failed_ = true;
    }
  }
  dialogs_.pop_back();
  // closed prints only when the dialog really unloaded, not when the script simply ran out.
  if (!dialog.loaded()) out_ << "closed " << dialog.name() << "\n";
}

// A nonzero code from the runner is returned as it is. If no dialog took the final screenshot, the
// suite's window is drawn.
int LedgerHost::run(std::istream& in) {
  in_ = &in;
  runner_.read_from(in);
  int code = runner_.run();
  if (code != 0) return code;
  if (final_screenshot_) {
    try {
      screenshot(nullptr, *std::exchange(final_screenshot_, std::nullopt));
    } catch (const ScriptError& e) {
      err_ << "screenshot: " << e.what() << "\n";
      return 1;
    }
  }
  return screenshot_failed_ ? 1 : 0;
}

// The module loads on first use; a failed load leaves gui_ empty, so the next call tries again.
GuiModule& LedgerHost::gui() {
  std::string error;
  if (!gui_) gui_ = GuiModule::load(kGuiModule, error);
  if (!gui_) throw ScriptError(error);
  return *gui_;
}

// Prints the path and the drawn size, such as 800x600.
void LedgerHost::screenshot(com::Form* form, const std::string& path) {
  GuiShot shot;
  if (!gui().screenshot(form, calls_, path, shot)) throw ScriptError(shot.error);
  out_ << "screenshot " << quote(path) << " " << shot.width << "x" << shot.height << "\n";
}

int LedgerHost::run_gui(int& argc, char** argv) {
  try {
    // On screen a person may choose English: the demo account set has its resource file.
    if (demo_) {
      std::istringstream english(kDemoEnglish);
      runner_.read_from(english);
      if (int code = runner_.run()) return code;
    }
    return gui().run(argc, argv, calls_);
  } catch (const ScriptError& e) {
    err_ << "ledger-host: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace ledgerhost
