// Controls that only show text: static texts, group boxes, and kinds no view was registered for.
#include <QGroupBox>
#include <QLabel>

#include "views.h"

namespace ui::qt {
namespace {

class LabelView : public ControlView {
 public:
  LabelView(Control& control, QLabel* label, EventSink& sink)
      : ControlView(control, label, sink), label_(label) {}

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text")
      label_->setText(QString::fromStdString(control().text()));
    if (property.empty() || property == "rect" || property == "font") fit_line_height();
  }

 private:
  // A line of a larger face can be taller than the host's font left room for: the label grows
  // about its middle rather than cutting the line's foot off.
  void fit_line_height() {
    const int needed = label_->fontMetrics().height() + label_->frameWidth() * 2;
    QRect r = label_->geometry();
    if (r.height() >= needed) return;
    r.adjust(0, -(needed - r.height()) / 2, 0, 0);
    r.setHeight(needed);
    label_->setGeometry(r);
  }

  QLabel* label_;
};

class GroupBoxView : public ControlView {
 public:
  GroupBoxView(Control& control, QGroupBox* box, EventSink& sink)
      : ControlView(control, box, sink), box_(box) {}

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text")
      box_->setTitle(QString::fromStdString(control().text()));
  }

 private:
  QGroupBox* box_;
};

}  // namespace

std::unique_ptr<ControlView> make_static_text_view(Control& control, QWidget* parent,
                                                   EventSink& sink) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  return std::make_unique<LabelView>(control, label, sink);
}

std::unique_ptr<ControlView> make_group_box_view(Control& control, QWidget* parent,
                                                 EventSink& sink) {
  auto* box = new QGroupBox(parent);
  box->setFocusPolicy(Qt::NoFocus);
  return std::make_unique<GroupBoxView>(control, box, sink);
}

std::unique_ptr<ControlView> make_unknown_view(Control& control, QWidget* parent, EventSink& sink) {
  auto* label = new QLabel(parent);
  label->setFrameShape(QFrame::Box);
  label->setAlignment(Qt::AlignCenter);
  label->setTextFormat(Qt::PlainText);
  return std::make_unique<LabelView>(control, label, sink);
}

}  // namespace ui::qt
