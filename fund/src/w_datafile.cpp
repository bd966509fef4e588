/*
 * A dialog that builds a target file from a chosen SQL script. create() lays out the two path
 * edits, their browse buttons, and the Generate and Exit buttons, then hooks each click to a
 * lambda on this window. generate() makes the application directory current and checks that the
 * source exists. It clears an existing target only once it knows the target is not the source and
 * the user agrees. It then calls the runtime's compfile and removes the target if that fails.
 * FUND_WINDOW_CLASS registers the class by name for the runtime.
 */
#include "w_datafile.h"

#include "classes.h"
#include "host_context.h"
#include "pb/files.h"
#include "ui/file_dialog.h"
#include "ui/static_text.h"

namespace fund {

void w_datafile::create() {
  set_title("生成数据库升级文件");
  set_rect({0, 0, 2176, 616});
  set_centered(true);
  set_icon("DosEdit5!");

  auto* gb_1 = add<ui::GroupBox>("gb_1");
  gb_1->set_text("生成数据库升级文件");
  gb_1->set_rect({37, 20, 2094, 380});
  auto* st_1 = add<ui::StaticText>("st_1");
  st_1->set_text("请选择源文件:");
  st_1->set_rect({91, 120, 480, 72});
  src_file = add<ui::SingleLineEdit>("src_file");
  src_file->set_rect({581, 108, 1300, 88});
  src_file->set_tab_order(10);
  pb_1 = add<ui::PictureButton>("pb_1");
  pb_1->set_picture("Custom050!");
  pb_1->set_pointer("HyperLink!");
  pb_1->set_rect({1900, 104, 110, 96});
  pb_1->set_tab_order(20);
  auto* st_2 = add<ui::StaticText>("st_2");
  st_2->set_text("请选择目标文件:");
  st_2->set_rect({91, 260, 480, 72});
  tag_file = add<ui::SingleLineEdit>("tag_file");
  tag_file->set_rect({581, 248, 1300, 88});
  tag_file->set_tab_order(30);
  pb_2 = add<ui::PictureButton>("pb_2");
  pb_2->set_picture("Custom050!");
  pb_2->set_pointer("HyperLink!");
  pb_2->set_rect({1900, 244, 110, 96});
  pb_2->set_tab_order(40);
  cb_3 = add<ui::CommandButton>("cb_3");
  cb_3->set_text("生成");
  cb_3->set_rect({1189, 428, 400, 112});
  cb_3->set_tab_order(50);
  cb_4 = add<ui::CommandButton>("cb_4");
  cb_4->set_text("退出");
  cb_4->set_rect({1664, 428, 400, 112});
  cb_4->set_tab_order(60);

  // A cancelled dialog returns nothing and leaves the edit's text as it was.
  pb_1->on_clicked = [this] {
    auto chosen =
        ui::file_dialog({ui::FileDialogKind::Open, "选择源文件", "*", "SQL脚本文件(*.sql),*.sql"});
    if (chosen) src_file->set_text(*chosen);
  };
  pb_2->on_clicked = [this] {
    auto chosen = ui::file_dialog(
        {ui::FileDialogKind::Save, "选择目标文件", "*", "生成的目标文件(*.tag),*.tag"});
    if (chosen) tag_file->set_text(*chosen);
  };
  cb_3->on_clicked = [this] { generate(); };
  cb_4->on_clicked = [this] { close(); };
}

void w_datafile::generate() {
  pb::FileSystem& files = pb::files();
  // Relative names are the application directory's: it is made current before the files are
  // looked at, so that what is checked is what compfile then reads and writes.
  if (!files.change_directory(global("gs_appdir"))) {
    stop_box("系统错误", "应用程序目录" + global("gs_appdir") + "不存在");
    return;
  }
  const std::string source = src_file->text();
  if (!files.exists(source)) {
    stop_box("提示信息", "源文件" + source + "不存在,请重新选择");
    return;
  }
  const std::string target = tag_file->text();
  if (files.exists(target)) {
    // Overwriting the script with its own upgrade file would delete the script before it is read.
    if (files.same_file(source, target)) {
      stop_box("提示信息", "目标文件不能与源文件相同,请重新选择");
      return;
    }
    if (!ask_box("提示信息", "目标文件" + target + "已存在,是否覆盖?")) return;
    // The old target is removed before compfile runs, so a failed run leaves no old file under
    // that name.
    files.remove(target);
  }
  // The target goes first, then the source. Any nonzero return counts as a failure, and whatever
  // compfile wrote is deleted.
  if (pb::Runtime::instance().call("compfile", {target, source, "9", "0"}) != 0) {
    stop_box("系统错误", "生成数据文件错误");
    files.remove(target);
    return;
  }
  note_box("提示信息", "已成功生成目标文件");
}

// Expands to a static registrar that adds w_datafile to the class table, ahead of its null end
// entry.
FUND_WINDOW_CLASS(w_datafile)

}  // namespace fund
