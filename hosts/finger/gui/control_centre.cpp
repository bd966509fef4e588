/*
 * Builds the control centre window from a set of GuiCalls. Construction asks available once, picks
 * one of three texts and enables the button only when settings are offered. A click runs show on
 * this thread, then shows its failure text and the lines that written() returns, or "(none)".
 * Ctrl+Q closes the window.
 */
#include "control_centre.h"

#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace fingerhost::gui {

ControlCentre::ControlCentre(const GuiCalls& calls, QWidget* parent)
    : QWidget(parent),
      calls_(calls),
      availability_(new QLabel(this)),
      settings_(new QPushButton("&System Settings...", this)),
      status_(new QLabel(this)),
      written_(new QPlainTextEdit(this)) {
  setWindowTitle("Control Center");
  std::string error;
  bool available = calls_.available(error);
  // An error outranks the answer. With error "no settings object", the label reads "System
  // Settings cannot be asked: no settings object", whatever available returned.
  availability_->setText(
      !error.empty() ? QString::fromStdString("System Settings cannot be asked: " + error)
      : available    ? QString("System Settings are offered on this computer.")
                     : QString("System Settings are not offered on this computer."));
  settings_->setEnabled(available);
  status_->setWordWrap(true);
  written_->setReadOnly(true);
  written_->setPlaceholderText("Registry values written by the last run appear here.");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(availability_);
  layout->addWidget(settings_);
  layout->addWidget(status_);
  layout->addWidget(new QLabel("Registry values written:", this));
  layout->addWidget(written_);
  connect(settings_, &QPushButton::clicked, this, [this] { ShowSettings(); });
  // Ctrl+Q closes the window, and with it the run, also where no window manager offers
  // a close box.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
          &QWidget::close);
  resize(520, 300);
}

void ControlCentre::ShowSettings() {
  // The button is off while show runs, so no click that reaches it meanwhile can start a second
  // run. It comes back on even when show reports a failure.
  settings_->setEnabled(false);
  std::string failure = calls_.show();
  settings_->setEnabled(true);
  // An empty failure clears the status left by an earlier run.
  status_->setText(QString::fromStdString(failure));
  QStringList lines;
  for (const std::string& line : calls_.written()) lines << QString::fromStdString(line);
  written_->setPlainText(lines.isEmpty() ? QString("(none)") : lines.join('\n'));
}

}  // namespace fingerhost::gui
