// Tree views. The widget keeps one item per loaded model item and is brought in line with the
// model after every change of it; expanding an item (first time: item-populate) and selecting
// one are the user's only events. Collapsing only records the state.
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <map>
#include <vector>

#include "ui/qt/pictures.h"
#include "ui/tree_view.h"
#include "views.h"

namespace ui::qt {
namespace {

// Keeps items_ as the map from model handle to widget item, and rebuilds the widget from the model
// in show_tree; the widget's signals only pass handles on to the model.
class TreeViewView : public ControlView {
 public:
  // Each handler reads the handle when the signal fires but acts inside sink().user_event, and
  // checks exists first because the model may have dropped the item by then.
  TreeViewView(TreeView& tree, QTreeWidget* widget, EventSink& sink)
      : ControlView(tree, widget, sink), tree_(tree), widget_(widget) {
    QObject::connect(widget_, &QTreeWidget::itemExpanded, context(), [this](QTreeWidgetItem* item) {
      long h = handle_of(item);
      this->sink().user_event([this, h] {
        if (tree_.exists(h)) tree_.expand_item(h);
      });
    });
    QObject::connect(widget_, &QTreeWidget::itemCollapsed, context(),
                     [this](QTreeWidgetItem* item) {
                       long h = handle_of(item);
                       this->sink().user_event([this, h] {
                         if (tree_.exists(h)) tree_.collapse_item(h);
                       });
                     });
    // A null current item, as when the widget clears its selection, raises nothing. show_tree runs
    // after select_item so the item's picture follows the new selection.
    QObject::connect(widget_, &QTreeWidget::currentItemChanged, context(),
                     [this](QTreeWidgetItem* item) {
                       if (!item) return;
                       long h = handle_of(item);
                       this->sink().user_event([this, h] {
                         if (tree_.exists(h)) tree_.select_item(h);
                         show_tree();
                       });
                     });
  }

 protected:
  // An empty property means a full sync.
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "items" || property == "selected" || property == "expanded")
      show_tree();
  }

 private:
  static long handle_of(const QTreeWidgetItem* item) {
    return item->data(0, Qt::UserRole).toLongLong();
  }

  // Signals are blocked so that rebuilding, expanding and setting the current item do not echo
  // back into the model. Stale items go first, so place_children never meets a deleted handle in
  // items_. A selected handle that is not loaded leaves no current item.
  void show_tree() {
    QSignalBlocker quiet(widget_);
    widget_->setRootIsDecorated(tree_.lines_at_root());
    drop_stale_items();
    place_children(0, nullptr);
    auto current = items_.find(tree_.selected());
    widget_->setCurrentItem(current == items_.end() ? nullptr : current->second);
  }

  // Items the model no longer has leave the widget; their loaded descendants are gone with them.
  void drop_stale_items() {
    // Every stale item is detached before any is deleted: a QTreeWidgetItem deletes its children,
    // so deleting a stale parent that still held a stale child would free that child twice.
    std::vector<QTreeWidgetItem*> stale;
    for (auto it = items_.begin(); it != items_.end();) {
      if (tree_.exists(it->first)) {
        ++it;
        continue;
      }
      stale.push_back(it->second);
      it = items_.erase(it);
    }
    for (QTreeWidgetItem* item : stale) {
      if (QTreeWidgetItem* parent = item->parent()) {
        parent->removeChild(item);
      } else if (int index = widget_->indexOfTopLevelItem(item); index >= 0) {
        widget_->takeTopLevelItem(index);
      }
    }
    for (QTreeWidgetItem* item : stale) delete item;
  }

  // Walks the model from handle 0 with a null parent item, making the widget item at each position
  // the model's one. Example: model children [a, b], widget [b]: at 0 the new a is inserted before
  // b; at 1 b is already there and is not moved.
  void place_children(long parent, QTreeWidgetItem* parent_item) {
    const std::vector<long> children = tree_.children(parent);
    for (size_t i = 0; i < children.size(); ++i) {
      long h = children[i];
      // operator[] adds a null entry for a handle not seen yet, and assigning through the
      // reference fills that entry.
      QTreeWidgetItem*& item = items_[h];
      if (!item) {
        item = new QTreeWidgetItem;
        item->setData(0, Qt::UserRole, static_cast<qlonglong>(h));
      }
      int index = static_cast<int>(i);
      // child and topLevelItem give null past the end, so appended items are always inserted.
      QTreeWidgetItem* there =
          parent_item ? parent_item->child(index) : widget_->topLevelItem(index);
      if (there != item) {
        if (QTreeWidgetItem* old = item->parent()) {
          old->removeChild(item);
        } else if (int top = widget_->indexOfTopLevelItem(item); top >= 0) {
          widget_->takeTopLevelItem(top);
        }
        if (parent_item) {
          parent_item->insertChild(index, item);
        } else {
          widget_->insertTopLevelItem(index, item);
        }
      }
      show_item(h, *item, !tree_.children(h).empty());
      // Recurses into collapsed items too, so every loaded descendant stays in place.
      place_children(h, item);
    }
  }

  void show_item(long h, QTreeWidgetItem& item, bool has_children) {
    const TreeItem& model = tree_.item(h);
    item.setText(0, QString::fromStdString(model.label));
    item.setIcon(0, tree_picture(model.selected ? model.selected_picture : model.picture));
    // An unexpanded item that may have children shows its button; once populated, only real
    // children do.
    bool button = has_children || (model.children && !model.expanded_once);
    // In the tests, an item whose children flag is set but that was never expanded shows its
    // button with no child loaded; after populating, only a real child keeps the button.
    item.setChildIndicatorPolicy(button ? QTreeWidgetItem::ShowIndicator
                                        : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    item.setExpanded(model.expanded);
  }

  TreeView& tree_;
  QTreeWidget* widget_;
  std::map<long, QTreeWidgetItem*> items_;
};

}  // namespace

// dynamic_cast on a reference throws std::bad_cast if the control is not a TreeView. Single
// selection matches the model's one selected handle.
std::unique_ptr<ControlView> make_tree_view(Control& control, QWidget* parent, EventSink& sink) {
  auto* widget = new QTreeWidget(parent);
  widget->setColumnCount(1);
  widget->header()->hide();
  widget->setDragEnabled(false);
  widget->setSelectionMode(QAbstractItemView::SingleSelection);
  return std::make_unique<TreeViewView>(dynamic_cast<TreeView&>(control), widget, sink);
}

}  // namespace ui::qt
