// Drop-down lists: the user's choice (activated, never a programmatic change) becomes the
// model's choose_by_user; the model's items and selection are shown silently.
#include <QComboBox>
#include <QSignalBlocker>

#include "ui/drop_down_list.h"
#include "views.h"

namespace ui::qt {
namespace {

class DropDownListView : public ControlView {
 public:
  DropDownListView(DropDownList& list, QComboBox* combo, EventSink& sink)
      : ControlView(list, combo, sink), list_(list), combo_(combo) {
    QObject::connect(combo_, &QComboBox::activated, context(), [this](int row) {
      this->sink().user_event([this, row] {
        list_.choose_by_user(row + 1);
        show_selection();
      });
    });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "items") show_items();
    if (property.empty() || property == "selected" || property == "items") show_selection();
  }

 private:
  void show_items() {
    QSignalBlocker quiet(combo_);
    combo_->clear();
    for (const std::string& item : list_.items()) combo_->addItem(QString::fromStdString(item));
  }
  void show_selection() {
    QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(list_.selected() - 1);
  }

  DropDownList& list_;
  QComboBox* combo_;
};

}  // namespace

std::unique_ptr<ControlView> make_drop_down_list_view(Control& control, QWidget* parent,
                                                      EventSink& sink) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(false);
  return std::make_unique<DropDownListView>(dynamic_cast<DropDownList&>(control), combo, sink);
}

}  // namespace ui::qt
