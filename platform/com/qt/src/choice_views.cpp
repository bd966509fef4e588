// Check boxes, option buttons and command buttons. A click makes the control's own click (which
// moves the focus first, so a check that holds the focus elsewhere swallows it); the widget then
// shows the control's state, whatever Qt toggled.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "com/forms/buttons.h"
#include "com/forms/check_box.h"
#include "com/forms/option_button.h"
#include "views_impl.h"

namespace com::qt {
namespace {

class CheckBoxView : public ui::qt::ControlView {
 public:
  CheckBoxView(CheckBox& check, QCheckBox* box, ui::qt::EventSink& sink)
      : ControlView(check, box, sink), check_(check), box_(box) {
    // Tristate only to show the greyed value; a click always gives checked or unchecked.
    box_->setTristate(true);
    QObject::connect(box_, &QCheckBox::clicked, context(), [this] {
      this->sink().commit_pending_edit();
      this->sink().user_event([this] { check_.ClickByUser(); });
      show_value();
    });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text")
      box_->setText(QString::fromStdString(control().text()));
    if (property.empty() || property == "value") show_value();
  }

 private:
  void show_value() {
    QSignalBlocker quiet(box_);
    box_->setCheckState(check_.value() == vbChecked  ? Qt::Checked
                        : check_.value() == vbGrayed ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
  }

  CheckBox& check_;
  QCheckBox* box_;
};

class OptionButtonView : public ui::qt::ControlView {
 public:
  OptionButtonView(OptionButton& option, QRadioButton* radio, ui::qt::EventSink& sink)
      : ControlView(option, radio, sink), option_(option), radio_(radio) {
    // The form keeps options exclusive per container; Qt must not group them by parent widget.
    radio_->setAutoExclusive(false);
    QObject::connect(radio_, &QRadioButton::clicked, context(), [this] {
      this->sink().commit_pending_edit();
      this->sink().user_event([this] { option_.ChooseByUser(); });
      show_value();
    });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text")
      radio_->setText(QString::fromStdString(control().text()));
    if (property.empty() || property == "value") show_value();
  }

 private:
  void show_value() {
    QSignalBlocker quiet(radio_);
    radio_->setChecked(option_.value());
  }

  OptionButton& option_;
  QRadioButton* radio_;
};

class CommandButtonView : public ui::qt::ControlView {
 public:
  CommandButtonView(CommandButton& button, QPushButton* push, ui::qt::EventSink& sink)
      : ControlView(button, push, sink), button_(button), push_(push) {
    QObject::connect(push_, &QPushButton::clicked, context(), [this] {
      this->sink().commit_pending_edit();
      this->sink().user_event([this] { button_.ClickByUser(); });
    });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text") {
      // A picture button without a caption is a look-up button: it shows the ellipsis.
      QString text = QString::fromStdString(control().text());
      push_->setText(text.isEmpty() && control().kind() == "picbutton" ? QStringLiteral("...")
                                                                       : text);
    }
    if (property.empty()) {
      push_->setAutoDefault(false);
      push_->setDefault(button_.is_default());
    }
  }

 private:
  CommandButton& button_;
  QPushButton* push_;
};

}  // namespace

ViewPtr make_check_box_view(Control& c, QWidget* parent, ui::qt::EventSink& sink) {
  return std::make_unique<CheckBoxView>(dynamic_cast<CheckBox&>(c), new QCheckBox(parent), sink);
}

ViewPtr make_option_button_view(Control& c, QWidget* parent, ui::qt::EventSink& sink) {
  return std::make_unique<OptionButtonView>(dynamic_cast<OptionButton&>(c),
                                            new QRadioButton(parent), sink);
}

ViewPtr make_command_button_view(Control& c, QWidget* parent, ui::qt::EventSink& sink) {
  return std::make_unique<CommandButtonView>(dynamic_cast<CommandButton&>(c),
                                             new QPushButton(parent), sink);
}

}  // namespace com::qt
