#include "w_redata.h"

#include "classes.h"
#include "host_context.h"
#include "pb/files.h"
#include "pb/strings.h"
#include "ui/file_dialog.h"
#include "ui/static_text.h"

namespace fund {
namespace {

const char* const kScript = "tmp\\datarep.tmp";
const char* const kOutput = "tmp\\repare.tmv";
const char* const kConventionalName = "\\数据库升级文件V2.7.tag";
const char* const kDataFiles[] = {"ds_szfa.dat", "ds_zbbm.dat", "ds_zbfa.dat"};

}  // namespace

void w_redata::create() {
  set_title("数据库升级");
  set_rect({0, 0, 2647, 484});
  set_centered(true);
  set_icon("DosEdit5!");

  auto* gb_1 = add<ui::GroupBox>("gb_1");
  gb_1->set_text("数据库升级");
  gb_1->set_rect({37, 20, 2565, 250});
  auto* st_1 = add<ui::StaticText>("st_1");
  st_1->set_text("请选择数据库升级文件:");
  st_1->set_rect({91, 124, 700, 72});
  src_file = add<ui::SingleLineEdit>("src_file");
  src_file->set_rect({800, 112, 1550, 88});
  src_file->set_tab_order(10);
  pb_1 = add<ui::PictureButton>("pb_1");
  pb_1->set_picture("Custom050!");
  pb_1->set_pointer("HyperLink!");
  pb_1->set_rect({2370, 108, 110, 96});
  pb_1->set_tab_order(20);
  cb_3 = add<ui::CommandButton>("cb_3");
  cb_3->set_text("修复");
  cb_3->set_rect({1660, 300, 400, 112});
  cb_3->set_tab_order(30);
  cb_4 = add<ui::CommandButton>("cb_4");
  cb_4->set_text("退出");
  cb_4->set_rect({2135, 300, 400, 112});
  cb_4->set_tab_order(40);

  pb_1->on_clicked = [this] {
    auto chosen = ui::file_dialog(
        {ui::FileDialogKind::Open, "选择数据文件", "*", "修复数据文件(*.tag),*.tag"});
    if (chosen) src_file->set_text(*chosen);
  };
  cb_3->on_clicked = [this] { repair(); };
  cb_4->on_clicked = [this] { close(); };
}

std::vector<std::string> w_redata::copy_data_files(const std::string& upgrade_file) {
  // The data files travel beside an upgrade file of the conventional name; with any other name they
  // are taken from the current (application) directory.
  const std::string path = pb::trim(upgrade_file);
  const size_t at = path.find(kConventionalName);
  const std::string folder = at == std::string::npos ? std::string() : path.substr(0, at + 1);
  std::vector<std::string> failed;
  for (const char* name : kDataFiles)
    if (!pb::files().copy(folder + name, std::string("c:\\") + name, true)) failed.push_back(name);
  return failed;
}

void w_redata::repair() {
  pb::FileSystem& files = pb::files();
  pb::Runtime& rt = pb::Runtime::instance();
  // The temporary script and the query tool's output belong in the application directory: without
  // it nothing is written anywhere else. Made current first, so the upgrade file is looked for
  // where the expansion reads it.
  if (!files.change_directory(global("gs_appdir"))) {
    stop_box("系统错误", "应用程序目录" + global("gs_appdir") + "不存在");
    return;
  }
  const std::string path = src_file->text();
  if (!files.exists(path)) {
    stop_box("提示信息", "数据文件" + path + "不存在,请重新选择");
    return;
  }
  files.remove(kScript);
  if (rt.call("decompfile", {kScript, path, "0"}) != 0) {
    stop_box("系统错误", "数据文件错误");
    files.remove(kScript);
    return;
  }

  std::string not_copied;
  for (const std::string& name : copy_data_files(path))
    not_copied += (not_copied.empty() ? "" : ",") + name;
  if (!not_copied.empty()) not_copied = "\n未能复制数据文件:" + not_copied;

  // The tool runs to its end before the outcome is told; the password goes in its environment,
  // where other users cannot read it as they could a command line.
  pb::Transaction& trans = sqlca();
  auto status = rt.run_and_wait("isqlw",
                                {"-S", trans.servername, "-d", trans.database, "-U", trans.logid,
                                 "-i", kScript, "-o", kOutput},
                                {{"ISQLW_PASSWORD", trans.logpass}});
  if (!status || *status != 0) {
    stop_box("提示信息", "修复数据失败" + not_copied);
  } else if (!not_copied.empty()) {
    ui::message_box("提示信息", "已成功修复数据" + not_copied, ui::Icon::Exclamation,
                    ui::Buttons::Ok);
  } else {
    note_box("提示信息", "已成功修复数据");
  }
}

FUND_WINDOW_CLASS(w_redata)

}  // namespace fund
