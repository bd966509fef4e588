// Drop-down lists: the user's choice (activated, never a programmatic change) becomes the
// model's choose_by_user, and text typed into a list that allows it becomes type_by_user when the
// user leaves it; the model's items and selection are shown silently. The host's height of a list
// includes its dropped-down part, so the closed list is as high as the style draws one.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "ui/drop_down_list.h"
#include "ui/qt/scale.h"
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

  void commit() override {
    if (!combo_->isEditable()) return;
    std::string typed = combo_->currentText().toStdString();
    sink().user_event([this, typed] {
      if (typed != list_.text()) list_.type_by_user(typed);
    });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "allowedit") show_edit_part();
    if (property.empty() || property == "items") show_items();
    if (property.empty() || property == "selected" || property == "items") show_selection();
    if (property.empty() || property == "rect" || property == "font") {
      QRect closed = to_pixels(list_.rect());
      closed.setHeight(std::min(closed.height(), combo_->sizeHint().height()));
      combo_->setGeometry(closed);
    }
  }

 private:
  void show_items() {
    QSignalBlocker quiet(combo_);
    combo_->clear();
    for (const std::string& item : list_.items()) combo_->addItem(QString::fromStdString(item));
    // The dropped-down list shows every item whole, however narrow the closed list is.
    int widest = 0;
    for (int i = 0; i < combo_->count(); ++i)
      widest = std::max(widest, combo_->fontMetrics().horizontalAdvance(combo_->itemText(i)));
    const int margins = 2 * combo_->view()->frameWidth() + 16 +
                        combo_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo_);
    combo_->view()->setMinimumWidth(widest + margins);
  }
  void show_selection() {
    QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(list_.selected() - 1);
    if (combo_->isEditable()) combo_->setEditText(QString::fromStdString(list_.text()));
  }
  void show_edit_part() {
    QSignalBlocker quiet(combo_);
    combo_->setEditable(list_.allow_edit());
    if (!combo_->isEditable()) return;
    combo_->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(combo_->lineEdit(), &QLineEdit::editingFinished, context(),
                     [this] { commit(); });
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
