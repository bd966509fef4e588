// Command and picture buttons, check boxes and radio buttons. A click hands any pending edit to the
// model first, then makes the model's click; the widget then shows the model's state, which for a
// radio button that was already checked means it stays checked.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ui/button.h"
#include "ui/qt/pictures.h"
#include "ui/toggle.h"
#include "views.h"

namespace ui::qt {
namespace {

class ButtonView : public ControlView {
 public:
  ButtonView(Button& button, QPushButton* push, EventSink& sink)
      : ControlView(button, push, sink), button_(button), push_(push) {
    QObject::connect(push_, &QPushButton::clicked, context(), [this] {
      this->sink().commit_pending_edit();
      this->sink().user_event([this] { button_.click_by_user(); });
    });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text")
      push_->setText(QString::fromStdString(control().text()));
    if (property.empty()) {
      push_->setDefault(button_.is_default());
      push_->setAutoDefault(false);
      push_->setIcon(button_picture(button_.picture()));
    }
  }

 private:
  Button& button_;
  QPushButton* push_;
};

class ToggleView : public ControlView {
 public:
  ToggleView(Toggle& toggle, QAbstractButton* box, EventSink& sink)
      : ControlView(toggle, box, sink), toggle_(toggle), box_(box) {
    QObject::connect(box_, &QAbstractButton::clicked, context(), [this] {
      this->sink().commit_pending_edit();
      this->sink().user_event([this] {
        toggle_.click_by_user();
        show_checked();
      });
    });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text")
      box_->setText(QString::fromStdString(control().text()));
    if (property.empty() || property == "checked") show_checked();
  }

 private:
  void show_checked() {
    QSignalBlocker quiet(box_);
    box_->setChecked(toggle_.checked());
  }

  Toggle& toggle_;
  QAbstractButton* box_;
};

}  // namespace

std::unique_ptr<ControlView> make_button_view(Control& control, QWidget* parent, EventSink& sink) {
  return std::make_unique<ButtonView>(dynamic_cast<Button&>(control), new QPushButton(parent),
                                      sink);
}

std::unique_ptr<ControlView> make_toggle_view(Control& control, QWidget* parent, EventSink& sink) {
  auto& toggle = dynamic_cast<Toggle&>(control);
  QAbstractButton* box = nullptr;
  if (control.kind() == "radiobutton") {
    auto* radio = new QRadioButton(parent);
    // The model keeps its groups exclusive (by group name, not by parent widget); Qt must not.
    radio->setAutoExclusive(false);
    box = radio;
  } else {
    box = new QCheckBox(parent);
  }
  return std::make_unique<ToggleView>(toggle, box, sink);
}

}  // namespace ui::qt
