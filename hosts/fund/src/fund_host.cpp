#include "fund_host.h"

#include <filesystem>
#include <iostream>

#include "dataobjects.h"
#include "db_commands.h"
#include "embedded_sql.h"
#include "file_commands.h"
#include "host_functions.h"
#include "pb/clock.h"
#include "pb/datawindow.h"
#include "pb/runtime.h"
#include "hostscript/script.h"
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
const char* const kGlobals[] = {"gs_userqybm",     "gs_usergrant",     "gs_username", "gs_appdir",
                                "gs_userqymc",     "gs_userqybm_old",  "gs_userqymc_old",
                                "gs_kjqj",         "gs_pzxhbmgz"};

void sign_in_demo(pb::Runtime& rt) {
  rt.global("gs_userqybm") = "101010101001";
  rt.global("gs_userqymc") = "杏花村";
  rt.global("gs_userqybm_old") = "101010101001";
  rt.global("gs_userqymc_old") = "杏花村";
  rt.global("gs_usergrant") = "1111111111";
  rt.global("gs_username") = "管理员";
  rt.global("gs_kjqj") = "202601";
  rt.global("gs_pzxhbmgz") = "0";
}

template <class T>
T& as(ui::Control& c, const char* what) {
  auto* t = dynamic_cast<T*>(&c);
  if (!t) throw ScriptError(c.name() + " is not " + what);
  return *t;
}

}  // namespace

FundHost::FundHost(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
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
  ui::set_file_dialog_handler([this](const ui::FileDialogRequest& r) { return answer_file_dialog(r); });
  // A modal window takes the next commands until it closes; its opener waits meanwhile.
  ui::set_modal_loop_handler([this](const std::function<bool()>& ended) {
    while (!ended() && step()) {
    }
  });
}

FundHost::~FundHost() {
  gui_.reset();
  ui::set_message_box_handler(nullptr);
  ui::set_file_dialog_handler(nullptr);
  ui::set_modal_loop_handler(nullptr);
  pb::Runtime::instance().reset();
}

bool FundHost::start(const Options& options) {
  interactive_ = options.interactive;
  pb::Runtime& rt = pb::Runtime::instance();
  pb::Transaction& sqlca = rt.sqlca();
  sqlca.dbms = "SQLite";
  sqlca.servername = "localhost";
  // Absolute, so that the query tool finds the file from the directory it runs in.
  sqlca.database = options.db.value_or(":memory:");
  if (sqlca.database != ":memory:") sqlca.database = std::filesystem::absolute(sqlca.database).string();
  sqlca.logid = "sa";
  sqlca.logpass = "";
  if (!sqlca.connect()) {
    err_ << "cannot open database " << sqlca.database << ": " << sqlca.sqlerrtext << "\n";
    return false;
  }
  sqlca.execute_immediate(kSchemaSql);
  // The demo data goes only into a database without regions, so that a demo database can be
  // reopened with --demo to sign in again.
  if (sqlca.sqlcode == 0 && options.demo) {
    auto regions = sqlca.select_into("SELECT COUNT(*) FROM s_qybm");
    if (regions && regions->integer(0) == 0) sqlca.execute_immediate(kDemoSql);
  }
  if (sqlca.sqlcode != 0) {
    err_ << "cannot prepare database: " << sqlca.sqlerrtext << "\n";
    sqlca.rollback();
    return false;
  }
  sqlca.commit();
  if (options.demo) sign_in_demo(rt);
  set_up_platform(options.query_tool);
  try {
    rt.load_library(options.library);
  } catch (const std::exception& e) {
    err_ << e.what() << "\n";
    return false;
  }
  rt.open("w_main");
  return true;
}

ui::Answer FundHost::answer_box(const ui::MessageBoxRequest& r) {
  return answers_.answer(r, out_, interactive_ ? in_ : nullptr);
}

std::optional<std::string> FundHost::answer_file_dialog(const ui::FileDialogRequest& r) {
  auto print_request = [&] {
    out_ << "filedialog kind=" << (r.kind == ui::FileDialogKind::Open ? "open" : "save")
         << " title=" << quote(r.title) << " ext=" << quote(r.default_extension)
         << " filter=" << quote(r.filter);
  };
  print_request();
  // At a terminal the person at it answers, as for questions.
  while (files_.empty() && interactive_ && in_) {
    out_ << "\n? PATH|cancel: " << std::flush;
    std::string line;
    if (!std::getline(*in_, line)) break;
    for (auto& t : tokenize(line)) files_.push_back(t);
    print_request();
  }
  if (files_.empty()) {
    out_ << " answer=none\n";
    out_.flush();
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
  for (const auto& p : c.properties())
    if (p.listed) out_ << field(p.name, p.get());
  out_ << "\n";
  if (auto* tree = dynamic_cast<const ui::TreeView*>(&c)) {
    tree->walk([&](long h, int depth) {
      const ui::TreeItem& item = tree->item(h);
      out_ << std::string(2 * (depth + 1), ' ') << "item data=" << quote(item.data)
           << " label=" << quote(item.label) << " button=" << item.children
           << " expanded=" << item.expanded << " selected=" << item.selected << "\n";
    });
  }
  if (auto* dw = dynamic_cast<const pb::DataWindow*>(&c)) {
    for (long row = 1; row <= dw->row_count(); ++row) {
      out_ << "  row " << row;
      for (const auto& col : dw->columns()) out_ << " " << col.name << "=" << quote(dw->get_item_string(row, col.name));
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
  pb::FaultHook::Pause pause(sqlca.faults());
  auto rows = sqlca.query(statement);
  if (sqlca.sqlcode == -1) {
    out_ << "sql error: " << sqlca.sqlerrtext << "\n";
  } else {
    for (const auto& row : rows) {
      out_ << "row: ";
      for (size_t i = 0; i < row.size(); ++i) out_ << (i ? "|" : "") << (row.is_null(i) ? "NULL" : row.text(i));
      out_ << "\n";
    }
  }
  // Its own unit of work: a window's later rollback must not undo it.
  sqlca.commit();
}

void FundHost::help() {
  out_ << "commands:\n"
          "  sql STATEMENT              run on sqlca and commit; prints row: v1|v2...\n"
          "  fault sql N [TEXT]         the Nth statement from now fails with TEXT\n"
          "  fault commit [TEXT]        the next commit fails with TEXT\n"
          "  fault [off]                print what is armed, or disarm it\n"
          "  dbhash                     print a hash of every table's rows\n"
          "  set NAME VALUE             set a host global\n"
          "  print NAME                 a global, w_main, w_main.kjqj or w_main.dqqy\n"
          "  today YYYY-MM-DD [HH:MM:SS] fix the clock\n"
          "  open CLASS [PARM]          open a window class\n"
          "  close                      close the current window\n"
          "  key [CODE [FLAGS]]         press a key in the current window\n"
          "  click C                    click a button, check box or radio button\n"
          "  text C VALUE               type VALUE into an edit and leave it\n"
          "  choose C ITEM              choose a list item by 1-based index or text\n"
          "  items C                    print a drop-down list's items\n"
          "  print focus                the control with the focus\n"
          "  select C DATA              select the tree item with DATA\n"
          "  expand C DATA              expand the tree item with DATA\n"
          "  doubleclick C DATA         double-click the tree item with DATA\n"
          "  cell C ROW COLUMN VALUE    edit a data-window cell\n"
          "  answer A...                queue answers to questions: yes no cancel ok\n"
          "  file PATH|cancel...        queue answers to file dialogs\n"
          "  show [C]                   print the current window's controls, or one\n"
          "  drive LETTER DIR           map a drive letter to a folder (C: drive_c)\n"
          "  mkdir PATH                 make a folder (paths as C:\\dir\\file)\n"
          "  writefile PATH [LINE...]   write a file of these lines\n"
          "  cutfile PATH BYTES         cut a file to BYTES bytes\n"
          "  statfile PATH              print a file's size and CRC-32\n"
          "  catfile PATH               print a file's lines\n"
          "  screenshot PATH            draw the current window offscreen into a PNG file\n"
          "  help                       this list\n";
}

void FundHost::execute(const std::vector<std::string>& args, const std::string& line) {
  const std::string& cmd = args[0];
  auto need = [&](size_t n) {
    if (args.size() != n + 1) throw ScriptError(cmd + " takes " + std::to_string(n) + " argument(s)");
  };
  pb::Runtime& rt = pb::Runtime::instance();
  if (cmd == "sql") {
    std::string rest = line.substr(line.find("sql") + 3);
    if (args.size() == 2 && rest.find('"') != std::string::npos) rest = args[1];
    if (args.size() < 2) throw ScriptError("sql takes a statement");
    sql(rest);
  } else if (cmd == "fault") {
    fault_command(args, out_);
  } else if (cmd == "dbhash") {
    need(0);
    dbhash_command(out_);
  } else if (cmd == "set") {
    need(2);
    if (!rt.has_global(args[1])) throw ScriptError("unknown global " + args[1]);
    rt.global(args[1]) = args[2];
  } else if (cmd == "print") {
    need(1);
    print(args[1]);
  } else if (cmd == "today") {
    if (args.size() != 2 && args.size() != 3) throw ScriptError("today takes a date and an optional time");
    auto t = pb::DateTime::parse(args.size() == 3 ? args[1] + " " + args[2] : args[1]);
    if (!t) throw ScriptError("not a date: " + line.substr(6));
    pb::set_fixed_now(*t);
  } else if (cmd == "open") {
    if (args.size() != 2 && args.size() != 3) throw ScriptError("open takes a class and an optional parameter");
    if (!rt.has_class(args[1]) || args[1] == "w_main") throw ScriptError("unknown window class " + args[1]);
    if (pb::Window* modal = rt.modal_window()) throw ScriptError("the modal window " + modal->name() + " is open");
    pb::Window& w = rt.open(args[1], args.size() == 3 ? args[2] : "");
    if (w.is_open() && w.modal()) rt.run_modal(w);
  } else if (cmd == "close") {
    need(0);
    current().close();
  } else if (cmd == "key") {
    if (args.size() > 3) throw ScriptError("key takes a key code and flags");
    auto number = [&](size_t i) {
      if (args.size() <= i) return 0;
      if (!is_number(args[i])) throw ScriptError("not a number: " + args[i]);
      return std::stoi(args[i]);
    };
    current().key(number(1), number(2));
  } else if (cmd == "click") {
    need(1);
    ui::Control& c = control(args[1]);
    require_enabled(c);
    if (auto* t = dynamic_cast<ui::Toggle*>(&c)) {
      t->click_by_user();
    } else {
      as<ui::Button>(c, "a button").click_by_user();
    }
  } else if (cmd == "text") {
    need(2);
    ui::Control& c = control(args[1]);
    require_enabled(c);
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
  } else if (cmd == "choose") {
    need(2);
    auto& list = as<ui::DropDownList>(control(args[1]), "a drop-down list");
    require_enabled(list);
    int index = list.find(args[2]);
    if (index == 0 && is_number(args[2])) index = std::stoi(args[2]);
    if (index < 1 || index > static_cast<int>(list.items().size()))
      throw ScriptError("no item " + args[2] + " in " + list.name());
    list.choose_by_user(index);
  } else if (cmd == "items") {
    need(1);
    const auto& list = as<ui::DropDownList>(control(args[1]), "a drop-down list");
    for (size_t i = 0; i < list.items().size(); ++i)
      out_ << "  item " << i + 1 << " " << quote(list.items()[i])
           << (static_cast<int>(i) + 1 == list.selected() ? " selected" : "") << "\n";
  } else if (cmd == "select" || cmd == "expand" || cmd == "doubleclick") {
    need(2);
    auto& tree = as<ui::TreeView>(control(args[1]), "a tree view");
    require_enabled(tree);
    long h = tree.find_by_data(args[2]);
    if (h == 0) throw ScriptError("no item " + args[2] + " in " + tree.name());
    if (cmd == "select") {
      tree.select_item(h);
    } else if (cmd == "expand") {
      tree.expand_item(h);
    } else {
      tree.double_click_by_user(h);
    }
  } else if (cmd == "cell") {
    need(4);
    auto& dw = as<pb::DataWindow>(control(args[1]), "a data window");
    require_enabled(dw);
    if (!is_number(args[2]) || std::stol(args[2]) < 1 || std::stol(args[2]) > dw.row_count())
      throw ScriptError("no row " + args[2] + " in " + dw.name());
    int col = dw.column_index(args[3]);
    if (col < 0) throw ScriptError("no column " + args[3] + " in " + dw.name());
    if (!dw.columns()[col].editable) throw ScriptError("column " + args[3] + " is not editable");
    if (dw.edit_by_user(std::stol(args[2]), args[3], args[4]) != 1)
      throw ScriptError(args[4] + " does not fit column " + args[3]);
  } else if (cmd == "answer") {
    answers_.queue(args);
  } else if (cmd == "file") {
    if (args.size() < 2) throw ScriptError("file takes a path or cancel");
    files_.insert(files_.end(), args.begin() + 1, args.end());
  } else if (cmd == "show") {
    if (args.size() > 2) throw ScriptError("show takes at most one control");
    if (args.size() == 2) {
      show(control(args[1]));
    } else {
      pb::Window& w = current();
      out_ << w.name() << " window title=" << quote(w.title()) << "\n";
      for (const auto& c : w.controls()) show(*c);
    }
  } else if (cmd == "screenshot") {
    need(1);
    draw(args[1]);
  } else if (cmd == "help") {
    help();
  } else if (!file_command(args, out_)) {
    throw ScriptError("unknown command " + cmd);
  }
  rt.pump();
}

bool FundHost::step() {
  std::string line;
  if (!std::getline(*in_, line)) return false;
  ++line_number_;
  try {
    auto args = tokenize(line);
    if (!args.empty() && args[0][0] != '#') execute(args, line);
  } catch (const ScriptError& e) {
    pb::Runtime::instance().pump();
    err_ << "line " << line_number_ << ": " << e.what() << "\n";
    if (!interactive_) throw Stopped{1};
  } catch (const Unanswered&) {
    err_ << "line " << line_number_ << ": a question has no answer\n";
    throw Stopped{2};
  }
  if (interactive_) out_ << "> " << std::flush;
  return true;
}

void FundHost::draw(const std::string& path) {
  std::string error;
  if (!gui_) gui_ = GuiModule::load(error);
  if (!gui_) throw ScriptError(error);
  auto windows = pb::Runtime::instance().open_windows();
  if (windows.empty()) throw ScriptError("no window is open");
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

bool FundHost::screenshot(const std::string& path) {
  try {
    draw(path);
    return true;
  } catch (const ScriptError& e) {
    err_ << "screenshot: " << e.what() << "\n";
    return false;
  }
}

int FundHost::run_gui(int& argc, char** argv) {
  std::string error;
  if (!gui_) gui_ = GuiModule::load(error);
  if (!gui_) {
    err_ << error << "\n";
    return 1;
  }
  return gui_->run(argc, argv);
}

int FundHost::run(std::istream& in) {
  in_ = &in;
  line_number_ = 0;
  if (interactive_) out_ << "fund-host: type help for the commands\n> " << std::flush;
  int code = 0;
  try {
    while (step()) {
    }
  } catch (const Stopped& s) {
    code = s.code;
  }
  out_.flush();
  return code;
}

}  // namespace fundhost
