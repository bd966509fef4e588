/*
 * FundHost runs the pb runtime from a line script. The constructor declares the globals, registers
 * w_main, the data objects, the host functions and the UI handlers. start connects sqlca, applies
 * the schema and the optional demo data, loads the library and opens w_main, and run then feeds
 * the script's lines to the runner. command_rows maps each command word to a handler. The runner's
 * around hook records the raw line and pumps posted events after every command, even one that
 * failed. Questions and file dialogs take queued answers, or input when at a terminal, and a modal
 * window steps the runner until it closes.
 */
#include "fund_host.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "dataobjects.h"
#include "db_commands.h"
#include "demo_data.h"
#include "embedded_sql.h"
#include "file_commands.h"
#include "host_functions.h"
#include "hostscript/command_table.h"
#include "hostscript/numbers.h"
#include "hostscript/script.h"
#include "pb/clock.h"
#include "pb/connect_string.h"
#include "pb/datawindow.h"
#include "pb/runtime.h"
#include "ui/button.h"
#include "ui/drop_down_list.h"
#include "ui/edit.h"
#include "ui/file_dialog.h"
#include "ui/modal_loop.h"
#include "ui/toggle.h"
#include "ui/tree_view.h"
#include "w_main.h"

namespace fundhost {
namespace {

using namespace hostscript;  // the line grammar and its errors

// The globals the windows read; the demo signs in as the first village society.
const char* const kGlobals[] = {"gs_userqybm",     "gs_usergrant", "gs_username",
                                "gs_appdir",       "gs_userqymc",  "gs_userqybm_old",
                                "gs_userqymc_old", "gs_kjqj",      "gs_pzxhbmgz"};

// Signs in as the demo society with every right; its period and voucher numbering are read from
// the database, which may have been made in an earlier month.
void sign_in_demo(pb::Runtime& rt) {
  // The same society code as the one demo_data.cpp moves to the clock's month.
  const std::string society = "101010101001";
  pb::Transaction& sqlca = rt.sqlca();
  // select_into gives an optional row, and the checks below cover a missing row as well as a NULL
  // value.
  auto period = sqlca.select_into("SELECT RTRIM(kjqj) FROM a_jbcs WHERE qybm = ?", {society});
  auto numbering = sqlca.select_into(
      "SELECT RTRIM(csvalue) FROM s_optdesk WHERE qybm = ? AND csname = 'pzxhbmgz'", {society});
  // Ends the unit of work these reads opened before any window starts its own; this happens even
  // when a read failed.
  sqlca.commit();
  rt.global("gs_userqybm") = society;
  rt.global("gs_userqymc") = "杏花村";
  rt.global("gs_userqybm_old") = society;
  rt.global("gs_userqymc_old") = "杏花村";
  rt.global("gs_usergrant") = "1111111111";
  rt.global("gs_username") = "管理员";
  // An empty period or numbering is stored when the society has no row or the value is NULL.
  rt.global("gs_kjqj") = period && !period->is_null(0) ? period->text(0) : std::string();
  rt.global("gs_pzxhbmgz") =
      numbering && !numbering->is_null(0) ? numbering->text(0) : std::string();
}

template <class T>
T& as(ui::Control& c, const char* what) {
  // A failed cast yields a message such as "ok is not a button" in place of a null dereference.
  auto* t = dynamic_cast<T*>(&c);
  if (!t) throw ScriptError(c.name() + " is not " + what);
  return *t;
}

}  // namespace

FundHost::FundHost(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), commands_(command_rows()), runner_(commands_, out, err) {
  // Events a command posted are dispatched before the next line, also after a script error.
  runner_.set_around(
      [this](const Args&, const std::string& line, const std::function<void()>& run) {
        // The raw line is kept because sql and today read text that tokenizing would have split.
        line_ = line;
        try {
          run();
        } catch (const ScriptError&) {
          // Events posted before the error are still dispatched, so the next line sees the same
          // state it would after a success.
          pb::Runtime::instance().pump();
          throw;
        }
        pb::Runtime::instance().pump();
      });
  pb::Runtime& rt = pb::Runtime::instance();
  for (const char* g : kGlobals) rt.declare_global(g);
  rt.register_class("w_main", [] { return std::make_unique<w_main>(); });
  register_dataobjects();
  register_host_functions(out_);
  rt.on_closed = [this](const pb::Window& w) {
    out_ << "closed " << w.name();
    if (w.result()) out_ << " result=" << quote(*w.result());
    out_ << "\n";
  };
  ui::set_message_box_handler([this](const ui::MessageBoxRequest& r) { return answer_box(r); });
  ui::set_file_dialog_handler(
      [this](const ui::FileDialogRequest& r) { return answer_file_dialog(r); });
  // A modal window takes the next commands until it closes; its opener waits meanwhile.
  ui::set_modal_loop_handler([this](const std::function<bool()>& ended) {
    // Commands run until the modal window reports that it has ended, or until step() returns false
    // when the input runs out.
    while (!ended() && runner_.step()) {
    }
  });
}

FundHost::~FundHost() {
  // The handlers are cleared because their lambdas capture this; after that the runtime singleton
  // is reset for a later host.
  gui_.reset();
  ui::set_message_box_handler(nullptr);
  ui::set_file_dialog_handler(nullptr);
  ui::set_modal_loop_handler(nullptr);
  pb::Runtime::instance().reset();
}

// A server through ODBC. The password comes only from the environment: a command line is readable
// by every user of the machine.
bool FundHost::connect_server(pb::Transaction& sqlca, const std::string& connection) {
  // An unparsable string or one that holds a password is refused before anything is set on sqlca.
  auto cs = pb::ConnectString::parse(connection);
  if (!cs) {
    err_ << "--odbc: not a connection string: " << connection << "\n";
    return false;
  }
  if (cs->has_password()) {
    err_ << "--odbc: the connection string holds a password; put it in " << kPasswordVariable
         << " instead\n";
    return false;
  }
  sqlca.dbms = "ODBC";
  // Wrapped in single quotes unless the string contains one, in which case double quotes are used.
  const char quote = connection.find('\'') == std::string::npos ? '\'' : '"';
  sqlca.dbparm = std::string("ConnectString=") + quote + connection + quote;
  const char* password = std::getenv(kPasswordVariable);
  sqlca.logpass = password ? password : "";
  // Saves decide what they write from what they read (the one default product, the next number, a
  // parent that must still exist): other operators' work must not slip in between.
  sqlca.lock = "TS";
  if (!sqlca.connect()) {
    err_ << "cannot connect to the server: " << sqlca.sqlerrtext << "\n";
    return false;
  }
  // The query tool the windows start reaches the same server: it takes the driver and options
  // from here, and server, database, login and password from the window.
  for (const char* named_by_window : {"Server", "Servername", "Port", "Database", "UID"})
    cs->erase(named_by_window);
  // The final 1 overwrites any ISQLW_ODBC already present in the environment.
  setenv("ISQLW_ODBC", cs->to_string().c_str(), 1);
  return true;
}

bool FundHost::start(const Options& options) {
  // In interactive mode the prompt shows where(), the window that the next command will act on.
  runner_.set_interactive(options.interactive, "fund-host: type help for the commands",
                          [this] { return where(); });
  pb::Runtime& rt = pb::Runtime::instance();
  pb::Transaction& sqlca = rt.sqlca();
  if (options.odbc) {
    if (!connect_server(sqlca, *options.odbc)) return false;
  } else {
    sqlca.dbms = "SQLite";
    sqlca.servername = "localhost";
    // Absolute, so that the query tool finds the file from the directory it runs in.
    sqlca.database = options.db.value_or(":memory:");
    if (sqlca.database != ":memory:")
      sqlca.database = std::filesystem::absolute(sqlca.database).string();
    sqlca.logid = "sa";
    sqlca.logpass = "";
    if (!sqlca.connect()) {
      err_ << "cannot open database " << sqlca.database << ": " << sqlca.sqlerrtext << "\n";
      return false;
    }
  }
  // The schema runs on every start, which relies on it being idempotent, and this keeps reopening
  // an existing file harmless.
  sqlca.execute_immediate(kSchemaSql);
  // The demo data goes only into a database without regions, so that a demo database can be
  // reopened with --demo to sign in again.
  if (sqlca.sqlcode == 0 && options.demo) {
    auto regions = sqlca.select_into("SELECT COUNT(*) FROM s_qybm");
    // A failed load leaves sqlcode nonzero, so the check below rolls back both the demo rows and
    // the schema.
    if (regions && regions->integer(0) == 0) load_demo_data(sqlca);
  }
  if (sqlca.sqlcode != 0) {
    err_ << "cannot prepare database: " << sqlca.sqlerrtext << "\n";
    sqlca.rollback();
    return false;
  }
  sqlca.commit();
  // Sign-in comes after the commit because it reads the period that the demo data has just moved.
  if (options.demo) sign_in_demo(rt);
  // Runs after connecting because drive C is placed beside sqlca.database, which is absolute by
  // now.
  set_up_platform(options.query_tool, sqlca.database);
  try {
    // A library that fails to load ends start with false after printing the exception's text to
    // err_.
    rt.load_library(options.library);
  } catch (const std::exception& e) {
    err_ << e.what() << "\n";
    return false;
  }
  rt.open("w_main");
  return true;
}

ui::Answer FundHost::answer_box(const ui::MessageBoxRequest& r) {
  // Only an interactive runner gets the input stream, so a script with nothing queued never waits
  // on a person.
  return answers_.answer(r, out_, runner_.interactive() ? in_ : nullptr);
}

std::optional<std::string> FundHost::answer_file_dialog(const ui::FileDialogRequest& r) {
  auto print_request = [&] {
    out_ << "filedialog kind=" << (r.kind == ui::FileDialogKind::Open ? "open" : "save")
         << " title=" << quote(r.title) << " ext=" << quote(r.default_extension)
         << " filter=" << quote(r.filter);
  };
  print_request();
  // At a terminal the person at it answers, as for questions.
  while (files_.empty() && runner_.interactive() && in_) {
    out_ << "\n? PATH|cancel: " << std::flush;
    std::string line;
    if (!std::getline(*in_, line)) break;
    for (auto& t : tokenize(line)) files_.push_back(t);
    print_request();
  }
  if (files_.empty()) {
    out_ << " answer=none\n";
    out_.flush();
    // The request and answer=none are printed and flushed before Unanswered is thrown, so the
    // output shows which dialog went unanswered.
    throw Unanswered{};
  }
  std::string given = files_.front();
  files_.pop_front();
  if (given == "cancel") {
    out_ << " answer=cancel\n";
    return std::nullopt;
  }
  out_ << " answer=" << quote(given) << "\n";
  return given;
}

pb::Window& FundHost::current() {
  // Searches from the newest window and skips w_main, so the command acts on the top dialog.
  auto windows = pb::Runtime::instance().open_windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->name() != "w_main") return **it;
  throw ScriptError("no window is open");
}

ui::Control& FundHost::control(const std::string& name) {
  ui::Control* c = current().find(name);
  if (!c) throw ScriptError("unknown control " + name + " in " + current().name());
  return *c;
}

void FundHost::require_enabled(const ui::Control& c) {
  if (!c.enabled()) throw ScriptError(c.name() + " is disabled");
  if (!c.visible()) throw ScriptError(c.name() + " is not visible");
}

void FundHost::show(const ui::Control& c) {
  out_ << c.name() << " " << c.kind();
  // Only properties marked as listed are printed, on the control's own line.
  for (const auto& p : c.properties())
    if (p.listed) out_ << field(p.name, p.get());
  out_ << "\n";
  if (auto* tree = dynamic_cast<const ui::TreeView*>(&c)) {
    // An item at depth 0 is indented two spaces, and each level adds two more.
    tree->walk([&](long h, int depth) {
      const ui::TreeItem& item = tree->item(h);
      out_ << std::string(2 * (depth + 1), ' ') << "item data=" << quote(item.data)
           << " label=" << quote(item.label) << " button=" << item.children
           << " expanded=" << item.expanded << " selected=" << item.selected << "\n";
    });
  }
  if (auto* dw = dynamic_cast<const pb::DataWindow*>(&c)) {
    // Rows run from 1 to row_count, and every column's value is printed quoted.
    for (long row = 1; row <= dw->row_count(); ++row) {
      out_ << "  row " << row;
      for (const auto& col : dw->columns())
        out_ << " " << col.name << "=" << quote(dw->get_item_string(row, col.name));
      out_ << "\n";
    }
  }
}

void FundHost::print(const std::string& name) {
  pb::Runtime& rt = pb::Runtime::instance();
  if (name == "focus") {
    const ui::Control* c = current().focused();
    out_ << "focus=" << (c ? c->name() : "") << "\n";
    return;
  }
  // The form w_main.NAME prints the text of a control in w_main; substr(7) removes the prefix
  // w_main. to give NAME.
  if (name == "w_main" || name.rfind("w_main.", 0) == 0) {
    pb::Window* main = rt.find_open("w_main");
    if (name == "w_main") {
      out_ << "w_main=" << (main ? "open" : "closed") << "\n";
      return;
    }
    if (!main) throw ScriptError("w_main is closed");
    ui::Control* c = main->find(name.substr(7));
    if (!c) throw ScriptError("unknown control " + name);
    out_ << name << "=" << c->text() << "\n";
    return;
  }
  if (!rt.has_global(name)) throw ScriptError("unknown global " + name);
  out_ << name << "=" << rt.global(name) << "\n";
}

void FundHost::sql(const std::string& statement) {
  pb::Transaction& sqlca = pb::sqlca();
  // Inspection must not change what it inspects: committing here would keep work a window has
  // left open, and the fault hook is meant for the windows' statements.
  if (sqlca.uncommitted()) {
    out_ << "sql error: refused while a unit of work is open\n";
    return;
  }
  // The fault hook is paused here, so a script's inspection never uses up an armed fault.
  pb::FaultHook::Pause pause(sqlca.faults());
  auto rows = sqlca.query(statement);
  // On success each row's fields are joined with |, and NULL is written for a null, for example
  // row: 1|NULL|abc.
  if (sqlca.sqlcode == -1) {
    out_ << "sql error: " << sqlca.sqlerrtext << "\n";
  } else {
    for (const auto& row : rows) {
      out_ << "row: ";
      for (size_t i = 0; i < row.size(); ++i)
        out_ << (i ? "|" : "") << (row.is_null(i) ? "NULL" : row.text(i));
      out_ << "\n";
    }
  }
  // Its own unit of work: a window's later rollback must not undo it.
  sqlca.commit();
}

std::vector<hostscript::Command> FundHost::command_rows() {
  using C = hostscript::Command;
  // Both adapters wrap a handler as a function of Args; to_out also passes out_ as the output
  // stream.
  auto member = [this](void (FundHost::*f)(const Args&)) {
    return [this, f](const Args& a) { (this->*f)(a); };
  };
  auto to_out = [this](void (*f)(const Args&, std::ostream&)) {
    return [this, f](const Args& a) { f(a, out_); };
  };
  auto tree = member(&FundHost::tree_command);
  return {
      {"sql", "STATEMENT", "run on sqlca and commit; prints row: v1|v2...", 1, C::kAny,
       [this](const Args& a) {
         // Takes everything after the word sql, so a statement needs no quoting. A single quoted
         // argument is used unquoted instead: sql "SELECT 1" runs SELECT 1.
         std::string rest = line_.substr(line_.find("sql") + 3);
         sql(a.size() == 2 && rest.find('"') != std::string::npos ? a[1] : rest);
       },
       "sql takes a statement"},
      {"fault", "[sql N|commit|off] [TEXT]",
       "the Nth statement or the next commit fails; alone: what is armed", 0, 3,
       to_out(fault_command)},
      {"refuse", "NAME TABLE EVENT CONDITION TEXT|NAME off",
       "the database refuses an insert, update or delete of TABLE with TEXT while CONDITION holds",
       2, 5, to_out(refuse_command)},
      {"lock", "[RU|RC|RR|TS]", "the isolation of the next units of work; alone: which one", 0, 1,
       to_out(lock_command)},
      {"dbhash", "", "print a hash of every table's rows", 0, 0,
       [this](const Args&) { dbhash_command(out_); }},
      {"set", "NAME VALUE", "set a host global", 2, 2,
       [](const Args& a) {
         // Only declared globals can be set, so a typo in a name fails instead of creating a new
         // global.
         pb::Runtime& rt = pb::Runtime::instance();
         if (!rt.has_global(a[1])) throw ScriptError("unknown global " + a[1]);
         rt.global(a[1]) = a[2];
       }},
      {"print", "NAME", "a global, w_main, w_main.kjqj, w_main.dqqy, or focus: the focused control",
       1, 1, [this](const Args& a) { print(a[1]); }},
      {"today", "YYYY-MM-DD [HH:MM:SS]", "fix the clock", 1, 2, member(&FundHost::today),
       "today takes a date and an optional time"},
      {"open", "CLASS [PARM]", "open a window class", 1, 2, member(&FundHost::open_window),
       "open takes a class and an optional parameter"},
      {"close", "", "close the current window", 0, 0, [this](const Args&) { current().close(); }},
      {"key", "[CODE [FLAGS]]", "press a key in the current window", 0, 2, member(&FundHost::key),
       "key takes a key code and flags"},
      {"click", "C", "click a button, check box or radio button", 1, 1, member(&FundHost::click)},
      {"text", "C VALUE", "type VALUE into an edit and leave it", 2, 2,
       member(&FundHost::type_text)},
      {"choose", "C ITEM", "choose a list item by 1-based index or text", 2, 2,
       member(&FundHost::choose)},
      {"items", "C", "print a drop-down list's items", 1, 1, member(&FundHost::items)},
      {"select", "C DATA", "select the tree item with DATA", 2, 2, tree},
      {"expand", "C DATA", "expand the tree item with DATA", 2, 2, tree},
      {"doubleclick", "C DATA", "double-click the tree item with DATA", 2, 2, tree},
      {"cell", "C ROW COLUMN VALUE", "edit a data-window cell", 4, 4, member(&FundHost::cell)},
      {"answer", "A...", "queue answers to questions: yes no cancel ok", 0, C::kAny,
       [this](const Args& a) { answers_.queue(a); }},
      {"file", "PATH|cancel...", "queue answers to file dialogs", 1, C::kAny,
       [this](const Args& a) { files_.insert(files_.end(), a.begin() + 1, a.end()); },
       "file takes a path or cancel"},
      {"show", "[C]", "print the current window's controls, or one", 0, 1,
       member(&FundHost::show_command), "show takes at most one control"},
      {"drive", "LETTER DIR", "map a drive letter to a folder (C: drive_c)", 2, 2, drive,
       "usage: drive LETTER DIR"},
      {"mkdir", "PATH", "make a folder (paths as C:\\dir\\file)", 1, 1, make_folder,
       "usage: mkdir PATH"},
      {"writefile", "PATH [LINE...]", "write a file of these lines", 1, C::kAny, write_file,
       "usage: writefile PATH [LINE...]"},
      {"cutfile", "PATH BYTES", "cut a file to BYTES bytes", 2, 2, cut_file,
       "usage: cutfile PATH BYTES"},
      {"statfile", "PATH", "print a file's size and CRC-32", 1, 1, to_out(stat_file),
       "usage: statfile PATH"},
      {"catfile", "PATH", "print a file's lines", 1, 1, to_out(cat_file), "usage: catfile PATH"},
      {"screenshot", "PATH", "draw the current window offscreen into a PNG file", 1, 1,
       [this](const Args& a) { draw(a[1]); }},
      {"help", "", "this list", 0, C::kAny,
       [this](const Args&) {
         out_ << "commands:\n";
         commands_.print_help(out_);
       }},
  };
}

void FundHost::today(const Args& args) {
  // The date and the optional time are joined with a space before they are parsed as one value.
  auto t = pb::DateTime::parse(args.size() == 3 ? args[1] + " " + args[2] : args[1]);
  // substr(6) removes the text "today " so the message shows only what was given.
  if (!t) throw ScriptError("not a date: " + line_.substr(6));
  pb::set_fixed_now(*t);
}

void FundHost::open_window(const Args& args) {
  pb::Runtime& rt = pb::Runtime::instance();
  // w_main is refused because start opens it. Only one modal window may be open at a time.
  if (!rt.has_class(args[1]) || args[1] == "w_main")
    throw ScriptError("unknown window class " + args[1]);
  if (pb::Window* modal = rt.modal_window())
    throw ScriptError("the modal window " + modal->name() + " is open");
  pb::Window& w = rt.open(args[1], args.size() == 3 ? args[2] : "");
  // run_modal comes back only after the modal loop handler has stepped the runner until the window
  // closes.
  if (w.is_open() && w.modal()) rt.run_modal(w);
}

void FundHost::key(const Args& args) {
  auto number = [&](size_t i) {
    // A missing code or flag counts as 0, and a given value must fit in an int.
    return args.size() <= i ? 0 : static_cast<int>(integer_argument(args[i], INT_MIN, INT_MAX));
  };
  current().key(number(1), number(2));
}

void FundHost::click(const Args& args) {
  ui::Control& c = control(args[1]);
  require_enabled(c);
  // Toggles, meaning check boxes and radio buttons, are tried first; any other control must be a
  // button.
  if (auto* t = dynamic_cast<ui::Toggle*>(&c)) {
    t->click_by_user();
  } else {
    as<ui::Button>(c, "a button").click_by_user();
  }
}

void FundHost::type_text(const Args& args) {
  ui::Control& c = control(args[1]);
  require_enabled(c);
  // An invalid_argument from typing becomes a ScriptError, so the script reports it like any other
  // command error.
  try {
    if (auto* list = dynamic_cast<ui::DropDownList*>(&c)) {
      list->type_by_user(args[2]);
    } else {
      auto& edit = as<ui::Edit>(c, "an edit");
      if (edit.read_only()) throw ScriptError(c.name() + " is read-only");
      edit.type_by_user(args[2]);
    }
  } catch (const std::invalid_argument& e) {
    throw ScriptError(e.what());
  }
}

void FundHost::choose(const Args& args) {
  auto& list = as<ui::DropDownList>(control(args[1]), "a drop-down list");
  require_enabled(list);
  // find returns 0 when no item has this text, and the argument is then read as an index: "2"
  // picks item 2, while text that is not a number gives 0 and is rejected.
  int index = list.find(args[2]);
  if (index == 0) index = static_cast<int>(parse_integer(args[2], INT_MIN, INT_MAX).value_or(0));
  if (index < 1 || index > static_cast<int>(list.items().size()))
    throw ScriptError("no item " + args[2] + " in " + list.name());
  list.choose_by_user(index);
}

void FundHost::items(const Args& args) {
  const auto& list = as<ui::DropDownList>(control(args[1]), "a drop-down list");
  for (size_t i = 0; i < list.items().size(); ++i)
    out_ << "  item " << i + 1 << " " << quote(list.items()[i])
         << (static_cast<int>(i) + 1 == list.selected() ? " selected" : "") << "\n";
}

void FundHost::tree_command(const Args& args) {
  auto& tree = as<ui::TreeView>(control(args[1]), "a tree view");
  require_enabled(tree);
  // A handle of 0 means no item holds this data.
  long h = tree.find_by_data(args[2]);
  if (h == 0) throw ScriptError("no item " + args[2] + " in " + tree.name());
  // args[0] is the command word, because select, expand and doubleclick all share this handler.
  if (args[0] == "select") {
    tree.select_item(h);
  } else if (args[0] == "expand") {
    tree.expand_item(h);
  } else {
    tree.double_click_by_user(h);
  }
}

void FundHost::cell(const Args& args) {
  auto& dw = as<pb::DataWindow>(control(args[1]), "a data window");
  require_enabled(dw);
  // The row must lie between 1 and row_count, so every row number fails on an empty data window.
  auto row = parse_integer(args[2], 1, dw.row_count());
  if (!row) throw ScriptError("no row " + args[2] + " in " + dw.name());
  int col = dw.column_index(args[3]);
  if (col < 0) throw ScriptError("no column " + args[3] + " in " + dw.name());
  if (!dw.columns()[col].editable) throw ScriptError("column " + args[3] + " is not editable");
  if (!dw.editable(static_cast<long>(*row), args[3]))
    throw ScriptError("column " + args[3] + " is not editable in row " + args[2]);
  // edit_by_user returns 1 only when the value was accepted into the cell.
  if (dw.edit_by_user(static_cast<long>(*row), args[3], args[4]) != 1)
    throw ScriptError(args[4] + " does not fit column " + args[3]);
}

void FundHost::show_command(const Args& args) {
  if (args.size() == 2) {
    show(control(args[1]));
  } else {
    // With no argument, the window's title line is printed first, followed by each of its
    // controls.
    pb::Window& w = current();
    out_ << w.name() << " window title=" << quote(w.title()) << "\n";
    for (const auto& c : w.controls()) show(*c);
  }
}

// The window the next command acts on, as ledger-host names its dialog; empty when only w_main is
// open.
std::string FundHost::where() {
  // The last window that is not w_main wins, the same one current() picks, but an empty name is
  // returned where current() would throw.
  std::string name;
  for (pb::Window* w : pb::Runtime::instance().open_windows())
    if (w->name() != "w_main") name = w->name();
  return name;
}

void FundHost::draw(const std::string& path) {
  std::string error;
  // The GUI module is loaded on first use and kept in gui_, which the destructor releases.
  if (!gui_) gui_ = GuiModule::load(kGuiModule, error);
  if (!gui_) throw ScriptError(error);
  auto windows = pb::Runtime::instance().open_windows();
  if (windows.empty()) throw ScriptError("no window is open");
  // Falls back to the front window, such as w_main, when no other window is open.
  pb::Window* window = windows.front();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if ((*it)->name() != "w_main") {
      window = *it;
      break;
    }
  }
  GuiShot shot;
  if (!gui_->screenshot(*window, path, shot)) throw ScriptError(shot.error);
  out_ << "screenshot " << quote(path) << " " << shot.width << "x" << shot.height << "\n";
}

// Reports errors to err_ and returns false, where the screenshot command would throw them.
bool FundHost::screenshot(const std::string& path) {
  try {
    draw(path);
    return true;
  } catch (const ScriptError& e) {
    err_ << "screenshot: " << e.what() << "\n";
    return false;
  }
}

// Loads the same module as draw, or reuses it if it is already loaded, and returns 1 when loading
// fails.
int FundHost::run_gui(int& argc, char** argv) {
  std::string error;
  if (!gui_) gui_ = GuiModule::load(kGuiModule, error);
  if (!gui_) {
    err_ << error << "\n";
    return 1;
  }
  return gui_->run(argc, argv);
}

int FundHost::run(std::istream& in) {
  // in_ is kept so that questions and file dialogs can read their answers from the same stream.
  in_ = &in;
  runner_.read_from(in);
  return runner_.run();
}

}  // namespace fundhost
