#pragma once
// File dialogs as a service, like message boxes: the host decides how a file is chosen.
#include <functional>
#include <optional>
#include <string>

namespace ui {

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title;
  std::string default_extension;
  std::string filter;  // "description,pattern" pairs separated by commas, as the host writes them
};

// The chosen path, or nothing when the user cancelled.
using FileDialogHandler = std::function<std::optional<std::string>(const FileDialogRequest&)>;

FileDialogHandler set_file_dialog_handler(FileDialogHandler handler);
// Without a handler every dialog is cancelled.
std::optional<std::string> file_dialog(const FileDialogRequest& request);

}  // namespace ui
