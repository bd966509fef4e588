/*
 * Routes file dialog requests to one replaceable handler held in a function-local static. Setting
 * a handler returns the previous one, and with none set the dialog yields no path.
 */
#include "ui/file_dialog.h"

namespace ui {
namespace {
FileDialogHandler& handler() {
  static FileDialogHandler h;
  return h;
}
}  // namespace

FileDialogHandler set_file_dialog_handler(FileDialogHandler h) {
  std::swap(handler(), h);
  return h;
}

std::optional<std::string> file_dialog(const FileDialogRequest& request) {
  if (handler()) return handler()(request);
  return std::nullopt;
}

}  // namespace ui
