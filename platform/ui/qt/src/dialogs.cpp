#include "ui/qt/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <utility>
#include <vector>

namespace ui::qt {
namespace {

QMessageBox::Icon qt_icon(Icon icon) {
  switch (icon) {
    case Icon::Stop:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Exclamation:
      return QMessageBox::Warning;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The buttons in the order the host shows them, with its captions; the last one answers Escape.
std::vector<std::pair<Answer, QString>> buttons_of(Buttons buttons, const ButtonCaptions& c) {
  switch (buttons) {
    case Buttons::YesNo:
      return {{Answer::Yes, c.yes}, {Answer::No, c.no}};
    case Buttons::YesNoCancel:
      return {{Answer::Yes, c.yes}, {Answer::No, c.no}, {Answer::Cancel, c.cancel}};
    case Buttons::OkCancel:
      return {{Answer::Ok, c.ok}, {Answer::Cancel, c.cancel}};
    case Buttons::Ok:
      break;
  }
  return {{Answer::Ok, c.ok}};
}

// What a window frame needs for a title: its text in the title font, the icon before it and the
// close button after it.
int title_width(const QString& title) {
  constexpr int kFrameIconAndButtons = 96;
  return QFontMetrics(QApplication::font()).horizontalAdvance(title) + kFrameIconAndButtons;
}

QWidget* dialog_parent() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

}  // namespace

Answer show_message_box(const MessageBoxRequest& request, const ButtonCaptions& captions) {
  QMessageBox box(qt_icon(request.icon), QString::fromStdString(request.title),
                  QString::fromStdString(request.text), QMessageBox::NoButton, dialog_parent());
  box.setTextFormat(Qt::PlainText);
  std::vector<std::pair<QPushButton*, Answer>> pushed;
  for (const auto& [answer, caption] : buttons_of(request.buttons, captions))
    pushed.emplace_back(box.addButton(caption, QMessageBox::AcceptRole), answer);
  box.setDefaultButton(pushed.front().first);
  box.setEscapeButton(pushed.back().first);
  // The frame shows the title beside the window's icon and buttons; a box narrower than that
  // would cut it off ("当前会计期间为：202604" over a short text). A box sizes itself from its
  // grid.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int width = title_width(box.windowTitle());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  box.exec();
  for (const auto& [button, answer] : pushed)
    if (box.clickedButton() == button) return answer;
  return pushed.back().second;
}

QString qt_filter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(',');
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(';', ' ');
    const QString description = parts[i].trimmed();
    QString shown = description;
    shown.replace(';', ' ');
    if (shown.endsWith("(" + patterns + ")")) {
      entries << shown;
    } else {
      entries << description + " (" + patterns + ")";
    }
  }
  // A description without its pattern is a mistake of the caller; offer every file for it.
  if (parts.size() % 2 == 1 && !parts.back().trimmed().isEmpty())
    entries << parts.back().trimmed() + " (*)";
  return entries.join(";;");
}

std::optional<std::string> show_file_dialog(const FileDialogRequest& request,
                                            const QString& directory) {
  QFileDialog dialog(dialog_parent(), QString::fromStdString(request.title), directory);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(qt_filter(request.filter));
  dialog.setDefaultSuffix(QString::fromStdString(request.default_extension));
  if (request.kind == FileDialogKind::Save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

DialogServices::DialogServices()
    : previous_box_(set_message_box_handler(
          [](const MessageBoxRequest& request) { return show_message_box(request); })),
      previous_file_(set_file_dialog_handler(
          [](const FileDialogRequest& request) { return show_file_dialog(request); })) {}

DialogServices::~DialogServices() {
  set_message_box_handler(std::move(previous_box_));
  set_file_dialog_handler(std::move(previous_file_));
}

}  // namespace ui::qt
