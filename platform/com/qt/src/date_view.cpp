// The date picker: a date box with a drop-down calendar. A date the user picks goes to the
// picker, which refuses one outside its range; the box then shows the picker's date.
#include <QDateEdit>
#include <QSignalBlocker>

#include "com/forms/date_picker.h"
#include "com/variant.h"
#include "views_impl.h"

namespace com::qt {
namespace {

class DateView : public ui::qt::ControlView {
 public:
  DateView(DatePicker& picker, QDateEdit* edit, ui::qt::EventSink& sink)
      : ControlView(picker, edit, sink), picker_(picker), edit_(edit) {
    edit_->setCalendarPopup(true);
    edit_->setDisplayFormat("yyyy-MM-dd");
    QObject::connect(edit_, &QDateEdit::dateChanged, context(), [this](QDate date) {
      double serial = Variant::FromDate(date.year(), date.month(), date.day()).DateSerial();
      this->sink().user_event([this, serial] { picker_.PickByUser(serial); });
      show_date();
    });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text") show_date();
  }

 private:
  void show_date() {
    int y = 0, m = 0, d = 0;
    DateParts(picker_.value(), &y, &m, &d);
    QSignalBlocker quiet(edit_);
    edit_->setDate(QDate(y, m, d));
  }

  DatePicker& picker_;
  QDateEdit* edit_;
};

}  // namespace

ViewPtr make_date_view(Control& c, QWidget* parent, ui::qt::EventSink& sink) {
  return std::make_unique<DateView>(dynamic_cast<DatePicker&>(c), new QDateEdit(parent), sink);
}

}  // namespace com::qt
