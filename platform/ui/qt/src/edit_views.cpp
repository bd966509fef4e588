// Single-line, masked and multi-line edits. The model hears the text when the user leaves the
// edit (or presses Enter), as `modified`; text the model refuses (a date that does not fit the
// mask) puts the model's text back and beeps, raising nothing.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <stdexcept>

#include "ui/edit.h"
#include "views.h"

namespace ui::qt {
namespace {

// The user's text goes to the model inside the sink, where the model window is known to be alive.
void hand_over(EventSink& sink, Edit& edit, const std::string& typed,
               const std::function<void()>& refused) {
  sink.user_event([&edit, typed, refused] {
    if (typed == edit.text()) return;
    try {
      edit.type_by_user(typed);
    } catch (const std::invalid_argument&) {
      QApplication::beep();
      refused();
    }
  });
}

class LineEditView : public ControlView {
 public:
  LineEditView(Edit& edit, QLineEdit* line, EventSink& sink)
      : ControlView(edit, line, sink), edit_(edit), line_(line) {
    QObject::connect(line_, &QLineEdit::editingFinished, context(), [this] { commit(); });
    auto* masked = dynamic_cast<MaskedEdit*>(&edit);
    if (masked && masked->drop_down_calendar()) add_calendar();
  }

  void commit() override {
    hand_over(sink(), edit_, line_->text().toStdString(), [this] { show_text(); });
  }

 protected:
  void sync_own(const std::string& property) override {
    // The length limit first: setting it puts the cursor at the end of the text again.
    if (property.empty()) {
      line_->setMaxLength(edit_.limit() > 0 ? edit_.limit() : 32767);
      if (auto* masked = dynamic_cast<MaskedEdit*>(&edit_))
        line_->setPlaceholderText(QString::fromStdString(masked->mask()));
    }
    if (property.empty() || property == "text") show_text();
    if (property.empty() || property == "readonly") line_->setReadOnly(edit_.read_only());
  }

 private:
  void show_text() {
    QString text = QString::fromStdString(edit_.text());
    if (line_->text() == text) return;
    QSignalBlocker quiet(line_);
    line_->setText(text);
    line_->setCursorPosition(0);  // a long text shows its beginning, as the host's edits do
  }

  // A date edit with a drop-down calendar: picking a day types it, as the user would.
  void add_calendar() {
    QAction* drop = line_->addAction(line_->style()->standardIcon(QStyle::SP_ArrowDown),
                                     QLineEdit::TrailingPosition);
    QObject::connect(drop, &QAction::triggered, context(), [this] {
      if (edit_.read_only()) return;
      auto* calendar = new QCalendarWidget(line_);
      calendar->setWindowFlags(Qt::Popup);
      calendar->setAttribute(Qt::WA_DeleteOnClose);
      QDate current = QDate::fromString(line_->text(), "yyyy-MM-dd");
      if (current.isValid()) calendar->setSelectedDate(current);
      QObject::connect(calendar, &QCalendarWidget::clicked, context(),
                       [this, calendar](QDate date) {
                         calendar->close();
                         line_->setText(date.toString("yyyy-MM-dd"));
                         commit();
                       });
      calendar->move(line_->mapToGlobal(QPoint(0, line_->height())));
      calendar->show();
    });
  }

  Edit& edit_;
  QLineEdit* line_;
};

class MultiLineEditView : public ControlView, private QObject {
 public:
  MultiLineEditView(Edit& edit, QPlainTextEdit* text, EventSink& sink)
      : ControlView(edit, text, sink), edit_(edit), text_(text) {
    text_->installEventFilter(this);
  }

  void commit() override {
    hand_over(sink(), edit_, text_->toPlainText().toStdString(), [this] { show_text(); });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text") show_text();
    if (property.empty() || property == "readonly") text_->setReadOnly(edit_.read_only());
  }

 private:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) commit();
    return false;
  }

  void show_text() {
    QString text = QString::fromStdString(edit_.text());
    if (text_->toPlainText() == text) return;
    QSignalBlocker quiet(text_);
    text_->setPlainText(text);
  }

  Edit& edit_;
  QPlainTextEdit* text_;
};

Edit& as_edit(Control& control) { return dynamic_cast<Edit&>(control); }

}  // namespace

std::unique_ptr<ControlView> make_line_edit_view(Control& control, QWidget* parent,
                                                 EventSink& sink) {
  return std::make_unique<LineEditView>(as_edit(control), new QLineEdit(parent), sink);
}

std::unique_ptr<ControlView> make_multi_line_edit_view(Control& control, QWidget* parent,
                                                       EventSink& sink) {
  return std::make_unique<MultiLineEditView>(as_edit(control), new QPlainTextEdit(parent), sink);
}

}  // namespace ui::qt
