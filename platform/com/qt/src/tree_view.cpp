// The common controls' tree view: its nodes in display order, folders for nodes with children.
// The user's selection goes to the tree as NodeClick; a script's selection only shows.
#include "com/forms/tree_view.h"

#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <cctype>
#include <map>

#include "com/forms/image_list.h"
#include "ui/qt/pictures.h"
#include "views_impl.h"

namespace com::qt {
namespace {

class TreeNodesView : public ui::qt::ControlView {
 public:
  TreeNodesView(TreeView& tree, QTreeWidget* widget, ui::qt::EventSink& sink)
      : ControlView(tree, widget, sink), tree_(tree), widget_(widget) {
    widget_->setHeaderHidden(true);
    QObject::connect(widget_, &QTreeWidget::currentItemChanged, context(),
                     [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
                       if (!item) return;
                       std::string key = item->data(0, Qt::UserRole).toString().toStdString();
                       if (key != tree_.selected())
                         this->sink().user_event([this, key] { tree_.SelectByUser(key); });
                       show_selected();
                     });
    auto repaint = [this](QTreeWidgetItem* item, bool open) {
      const TreeView::Node* node = tree_.Find(item->data(0, Qt::UserRole).toString().toStdString());
      if (node) item->setIcon(0, picture(*node, open));
    };
    QObject::connect(widget_, &QTreeWidget::itemExpanded, context(),
                     [repaint](QTreeWidgetItem* item) { repaint(item, true); });
    QObject::connect(widget_, &QTreeWidget::itemCollapsed, context(),
                     [repaint](QTreeWidgetItem* item) { repaint(item, false); });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "nodes") show_nodes();
    if (property.empty() || property == "nodes" || property == "selected") show_selected();
  }

 private:
  void show_nodes() {
    QSignalBlocker quiet(widget_);
    widget_->clear();
    items_.clear();
    for (auto [node, depth] : tree_.Walk()) {
      auto parent = items_.find(node->parent);
      auto* item = parent == items_.end() ? new QTreeWidgetItem(widget_)
                                          : new QTreeWidgetItem(parent->second);
      item->setText(0, QString::fromStdString(node->text));
      item->setData(0, Qt::UserRole, QString::fromStdString(node->key));
      item->setIcon(0, picture(*node, node->expanded));
      item->setExpanded(node->expanded);
      items_[node->key] = item;
    }
  }

  // The node's picture from the tree's image list, a stock picture named like a folder or a
  // document, and its selected picture while the node is selected; without pictures, folders for
  // nodes with children.
  QIcon picture(const TreeView::Node& node, bool open) const {
    if (!tree_.image_list() || node.image.empty()) {
      if (!tree_.HasChildren(node.key)) return ui::qt::tree_picture(3);
      return ui::qt::tree_picture(open ? 2 : 1);
    }
    QIcon normal = stock(node.image, open);
    if (node.selected_image.empty() || normal.isNull()) return normal;
    QIcon selected = stock(node.selected_image, open);
    if (selected.isNull()) return normal;
    const QSize size = normal.availableSizes().value(0, QSize(16, 16));
    QIcon both;
    both.addPixmap(normal.pixmap(size), QIcon::Normal);
    both.addPixmap(selected.pixmap(size), QIcon::Selected);
    return both;
  }

  // The stock picture an image of the list stands for; none for an image the list lacks.
  QIcon stock(const std::string& image, bool open) const {
    std::string key;
    try {
      key = tree_.image_list()->Key(image);
    } catch (const std::exception&) {
      return QIcon();
    }
    // Keys name their pictures in any case ("Closed", "Open").
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (key.find("open") != std::string::npos) return ui::qt::tree_picture(2);
    if (key.find("folder") != std::string::npos || key.find("closed") != std::string::npos)
      return ui::qt::tree_picture(open ? 2 : 1);
    return ui::qt::tree_picture(3);
  }

  void show_selected() {
    QSignalBlocker quiet(widget_);
    auto it = items_.find(tree_.selected());
    widget_->setCurrentItem(it == items_.end() ? nullptr : it->second);
  }

  TreeView& tree_;
  QTreeWidget* widget_;
  std::map<std::string, QTreeWidgetItem*> items_;
};

}  // namespace

ViewPtr make_tree_view(Control& c, QWidget* parent, ui::qt::EventSink& sink) {
  return std::make_unique<TreeNodesView>(dynamic_cast<TreeView&>(c), new QTreeWidget(parent), sink);
}

}  // namespace com::qt
