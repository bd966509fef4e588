// The tabbed dialog control: one page per tab, hidden tabs left out of the bar. The user's switch
// goes to the control, which may refuse it; the bar then shows the control's tab.
#include <QSignalBlocker>
#include <QTabWidget>
#include <vector>

#include "com/forms/tab_control.h"
#include "views_impl.h"

namespace com::qt {
namespace {

class TabView : public ui::qt::ControlView, public Holder {
 public:
  TabView(TabControl& tabs, QTabWidget* widget, ui::qt::EventSink& sink)
      : ControlView(tabs, widget, sink), tabs_(tabs), widget_(widget) {
    for (int i = 0; i < tabs.tabs(); ++i) {
      pages_.push_back(new QWidget);
      widget_->addTab(pages_.back(), QString());
    }
    QObject::connect(widget_, &QTabWidget::currentChanged, context(), [this](int index) {
      if (index >= 0 && index != tabs_.tab())
        this->sink().user_event([this, index] { tabs_.SelectByUser(index); });
      show_current();
    });
  }

  QWidget* content(int tab) override {
    return tab >= 0 && tab < static_cast<int>(pages_.size()) ? pages_[tab] : widget_;
  }

 protected:
  void sync_own(const std::string& property) override {
    QSignalBlocker quiet(widget_);
    if (property.empty() || property == "captions") {
      for (int i = 0; i < tabs_.tabs(); ++i)
        widget_->setTabText(i, QString::fromStdString(tabs_.caption(i)));
    }
    if (property.empty() || property == "tabs") {
      for (int i = 0; i < tabs_.tabs(); ++i) widget_->setTabVisible(i, tabs_.tab_visible(i));
    }
    if (property.empty() || property == "tab" || property == "tabs") show_current();
  }

 private:
  void show_current() {
    QSignalBlocker quiet(widget_);
    widget_->setCurrentIndex(tabs_.tab());
  }

  TabControl& tabs_;
  QTabWidget* widget_;
  std::vector<QWidget*> pages_;
};

}  // namespace

ViewPtr make_tab_view(Control& c, QWidget* parent, ui::qt::EventSink& sink) {
  return std::make_unique<TabView>(dynamic_cast<TabControl&>(c), new QTabWidget(parent), sink);
}

}  // namespace com::qt
