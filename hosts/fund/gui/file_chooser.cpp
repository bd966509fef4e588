/*
 * Opens the platform's file dialog in the runtime's current directory, resolved to a host folder,
 * and returns the chosen host path as the platform names it. A path under no drive's folder brings
 * up a message listing the folder of each lettered drive, then the dialog again. Cancelling
 * returns nullopt.
 */
#include "file_chooser.h"

#include "pb/runtime.h"
#include "ui/message_box.h"
#include "ui/qt/dialogs.h"

namespace fundhost::gui {

std::optional<std::string> choose_file(const ui::FileDialogRequest& request) {
  pb::FileSystem& files = pb::files();
  auto start = files.resolve(files.current_directory());
  const QString directory = start ? QString::fromStdString(start->string()) : QString();
  for (;;) {
    auto chosen = ui::qt::show_file_dialog(request, directory);
    if (!chosen) return std::nullopt;
    if (auto name = files.platform_name(*chosen)) return name;
    std::string drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (auto folder = files.drive_folder(letter))
        drives += std::string("\n") + letter + ": " + folder->string();
    }
    ui::message_box("选择文件",
                    "文件 " + *chosen + " 不在系统的驱动器上,请在以下文件夹中选择:" + drives,
                    ui::Icon::Stop);
  }
}

}  // namespace fundhost::gui
