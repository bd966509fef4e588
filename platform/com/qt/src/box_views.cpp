// Text and number boxes, labels, frames and menus. A box hands its text to the control when the
// user leaves it or presses Enter; the box then shows what the control kept (a number box
// refuses what is no number, a text is cut to MaxLength).
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "com/forms/buttons.h"
#include "com/forms/int_text.h"
#include "com/forms/menu.h"
#include "com/forms/text_box.h"
#include "views_impl.h"

namespace com::qt {
namespace {

class TextBoxView : public ui::qt::ControlView {
 public:
  TextBoxView(TextBox& box, QLineEdit* line, ui::qt::EventSink& sink)
      : ControlView(box, line, sink), box_(box), line_(line) {
    QObject::connect(line_, &QLineEdit::editingFinished, context(), [this] { commit(); });
    if (box.kind() != "textbox") line_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

  void commit() override {
    std::string typed = line_->text().toStdString();
    if (typed == box_.text()) return;
    sink().user_event([this, typed] {
      if (auto* whole = dynamic_cast<IntText3D*>(&box_)) {
        whole->TypeNumberByUser(typed);
      } else if (auto* decimal = dynamic_cast<FloatTextBox*>(&box_)) {
        decimal->TypeNumberByUser(typed);
      } else {
        box_.TypeByUser(typed);
      }
    });
    show_text();
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty()) line_->setMaxLength(box_.max_length() > 0 ? box_.max_length() : 32767);
    if (property.empty() || property == "text" || property == "value") show_text();
    if (property.empty() || property == "locked") line_->setReadOnly(box_.locked());
    // After the common colours, which start again from the parent's palette.
    if (property.empty() || property == "backcolor" || property == "font" ||
        property == "textcolor")
      show_system_back_colour(*line_, box_.back_color());
  }

 private:
  void show_text() {
    QString text = QString::fromStdString(box_.text());
    if (line_->text() == text) return;
    QSignalBlocker quiet(line_);
    line_->setText(text);
    line_->setCursorPosition(0);
  }

  TextBox& box_;
  QLineEdit* line_;
};

// A label that sizes itself is as wide as its line, whoever placed it last: the form measured its
// caption in its own face, and a wider face or a caption translated since would be cut.
class LineLabel : public QLabel {
 public:
  LineLabel(const Label& model, QWidget* parent) : QLabel(parent), model_(model) {}

  void fit() {
    if (!model_.autosize()) return;
    const int needed = sizeHint().width();
    if (width() < needed) resize(needed, height());
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit();
  }

 private:
  const Label& model_;
};

// A label that sizes itself shows its caption on one line; a fixed one wraps it in its width.
class LabelView : public ui::qt::ControlView {
 public:
  LabelView(Label& label, LineLabel* text, ui::qt::EventSink& sink)
      : ControlView(label, text, sink), model_(label), label_(text) {}

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text")
      label_->setText(QString::fromStdString(control().text()));
    if (property.empty() || property == "autosize") {
      label_->setWordWrap(!model_.autosize());
      label_->setAlignment(Qt::AlignLeft | (model_.autosize() ? Qt::AlignVCenter : Qt::AlignTop));
    }
    label_->fit();
  }

 private:
  Label& model_;
  LineLabel* label_;
};

// A frame without border only groups: it draws nothing of its own.
class FrameView : public ui::qt::ControlView, public Holder {
 public:
  FrameView(Frame& frame, QGroupBox* box, ui::qt::EventSink& sink)
      : ControlView(frame, box, sink), frame_(frame), box_(box) {}
  QWidget* content(int) override { return box_; }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "text")
      box_->setTitle(QString::fromStdString(control().text()));
    if (property.empty() || property == "borderstyle") box_->setFlat(!frame_.border());
    if (property.empty() || property == "borderstyle") {
      box_->setStyleSheet(
          frame_.border() ? QString()
                          : QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    }
  }

 private:
  Frame& frame_;

 private:
  QGroupBox* box_;
};

// A menu has no place on the form: a pop-up shows it where it is asked for.
class MenuView : public ui::qt::ControlView {
 public:
  MenuView(Control& menu, QWidget* placeholder, ui::qt::EventSink& sink)
      : ControlView(menu, placeholder, sink) {
    placeholder->setFocusPolicy(Qt::NoFocus);
  }
};

}  // namespace

void show_system_back_colour(QWidget& widget, long colour) {
  // The system's colours (0x800000nn) by their index: the button face greys a box.
  constexpr long kSystem = 0x80000000L;
  if ((colour & kSystem) == 0 || colour < 0) return;
  QPalette palette = widget.palette();
  switch (colour & 0xFF) {
    case 0x0F:  // button face
      palette.setColor(QPalette::Base, palette.color(QPalette::Button));
      break;
    default:
      return;
  }
  widget.setPalette(palette);
}

std::unique_ptr<ui::qt::ControlView> make_text_box_view(Control& c, QWidget* parent,
                                                        ui::qt::EventSink& sink) {
  return std::make_unique<TextBoxView>(dynamic_cast<TextBox&>(c), new QLineEdit(parent), sink);
}

std::unique_ptr<ui::qt::ControlView> make_label_view(Control& c, QWidget* parent,
                                                     ui::qt::EventSink& sink) {
  auto& label = dynamic_cast<Label&>(c);
  return std::make_unique<LabelView>(label, new LineLabel(label, parent), sink);
}

std::unique_ptr<ui::qt::ControlView> make_frame_view(Control& c, QWidget* parent,
                                                     ui::qt::EventSink& sink) {
  return std::make_unique<FrameView>(dynamic_cast<Frame&>(c), new QGroupBox(parent), sink);
}

// An image list only lends its pictures to other controls.
std::unique_ptr<ui::qt::ControlView> make_placeholder_view(Control& c, QWidget* parent,
                                                           ui::qt::EventSink& sink) {
  auto* placeholder = new QWidget(parent);
  placeholder->setFixedSize(0, 0);
  return std::make_unique<MenuView>(c, placeholder, sink);
}

std::unique_ptr<ui::qt::ControlView> make_menu_view(Control& c, QWidget* parent,
                                                    ui::qt::EventSink& sink) {
  auto* placeholder = new QWidget(parent);
  placeholder->setFixedSize(0, 0);
  return std::make_unique<MenuView>(c, placeholder, sink);
}

}  // namespace com::qt
