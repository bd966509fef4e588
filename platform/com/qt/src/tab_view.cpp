// The tabbed dialog control: a strip of tabs over a frame, hidden tabs left out of the strip. Each
// tab's controls sit in a page as large as the whole control, so their twips count from its
// top-left corner, strip included, as the form lays them out. The user's switch goes to the
// control, which may refuse it; the strip then shows the control's tab.
#include <QFrame>
#include <QSignalBlocker>
#include <QTabBar>
#include <vector>

#include "com/forms/tab_control.h"
#include "views_impl.h"

namespace com::qt {
namespace {

class TabWidget : public QWidget {
 public:
  TabWidget(int tabs, QWidget* parent)
      : QWidget(parent), bar_(new QTabBar(this)), frame_(new QFrame(this)) {
    frame_->setFrameShape(QFrame::StyledPanel);
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    for (int i = 0; i < tabs; ++i) {
      bar_->addTab(QString());
      pages_.push_back(new QWidget(this));
    }
    bar_->raise();
  }
  QTabBar* bar() const { return bar_; }
  QWidget* page(int tab) const { return pages_.at(tab); }
  int pages() const { return static_cast<int>(pages_.size()); }
  void show_page(int tab) {
    for (int i = 0; i < pages(); ++i) pages_[i]->setVisible(i == tab);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int strip = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), strip);
    frame_->setGeometry(0, strip - 1, width(), height() - strip + 1);
    for (QWidget* page : pages_) page->setGeometry(0, 0, width(), height());
  }

 private:
  QTabBar* bar_;
  QFrame* frame_;
  std::vector<QWidget*> pages_;
};

class TabView : public ui::qt::ControlView, public Holder {
 public:
  TabView(TabControl& tabs, TabWidget* widget, ui::qt::EventSink& sink)
      : ControlView(tabs, widget, sink), tabs_(tabs), widget_(widget) {
    QObject::connect(widget_->bar(), &QTabBar::tabBarClicked, context(), [this](int index) {
      if (index >= 0 && index != tabs_.tab())
        this->sink().user_event([this, index] { tabs_.SelectByUser(index); });
      show_current();
    });
  }

  QWidget* content(int tab) override {
    return tab >= 0 && tab < widget_->pages() ? widget_->page(tab) : widget_;
  }

 protected:
  void sync_own(const std::string& property) override {
    QTabBar* bar = widget_->bar();
    QSignalBlocker quiet(bar);
    if (property.empty() || property == "captions") {
      for (int i = 0; i < tabs_.tabs(); ++i)
        bar->setTabText(i, QString::fromStdString(tabs_.caption(i)));
    }
    if (property.empty() || property == "tabs") {
      for (int i = 0; i < tabs_.tabs(); ++i) bar->setTabVisible(i, tabs_.tab_visible(i));
    }
    if (property.empty() || property == "tab" || property == "tabs") show_current();
  }

 private:
  void show_current() {
    QSignalBlocker quiet(widget_->bar());
    widget_->bar()->setCurrentIndex(tabs_.tab());
    widget_->show_page(tabs_.tab());
    widget_->bar()->raise();
  }

  TabControl& tabs_;
  TabWidget* widget_;
};

}  // namespace

ViewPtr make_tab_view(Control& c, QWidget* parent, ui::qt::EventSink& sink) {
  auto& tabs = dynamic_cast<TabControl&>(c);
  return std::make_unique<TabView>(tabs, new TabWidget(tabs.tabs(), parent), sink);
}

}  // namespace com::qt
