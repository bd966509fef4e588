#pragma once
// The model's message-box and file-dialog services as real modal Qt dialogs.
#include <QString>
#include <optional>
#include <string>

#include "ui/file_dialog.h"
#include "ui/message_box.h"

class QWidget;

namespace ui::qt {

// The buttons' captions: a box speaks the language of whoever draws it (the Chinese 4GL host by
// default; the Windows stand-in's boxes are English).
struct ButtonCaptions {
  QString ok = "确定";
  QString cancel = "取消";
  QString yes = "是(&Y)";
  QString no = "否(&N)";
};

// Shows the box modally over the active window and returns the button the user pressed; closing
// the box without a button gives the escape answer (No, Cancel or OK).
Answer show_message_box(const MessageBoxRequest& request, const ButtonCaptions& captions = {});
// The chosen file as a path of this machine; the dialog opens in `directory` when one is given.
std::optional<std::string> show_file_dialog(const FileDialogRequest& request,
                                            const QString& directory = {});
// "description,pattern,description,pattern" as the host writes filters, in Qt's form
// "description (pattern);;...". Patterns separated by ';' become blank-separated; a description
// that already ends with its patterns in brackets ("SQL脚本文件(*.sql)") keeps them once.
QString qt_filter(const std::string& filter);

// Installs both services; the returned guard puts back the previous handlers when it dies.
class DialogServices {
 public:
  DialogServices();
  ~DialogServices();
  DialogServices(const DialogServices&) = delete;
  DialogServices& operator=(const DialogServices&) = delete;

 private:
  MessageBoxHandler previous_box_;
  FileDialogHandler previous_file_;
};

}  // namespace ui::qt
