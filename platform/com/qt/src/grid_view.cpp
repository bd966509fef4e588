// The spreadsheet grid: row 0 as the column headers, column 0 as the row headers (the row number
// when empty), locked cells read-only, the operation mode as Qt's edit and selection modes. A
// cell the user edits goes to the grid, which may refuse it; the cell then shows the grid's text.
#include <QHeaderView>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

#include "com/forms/grid.h"
#include "views_impl.h"

namespace com::qt {
namespace {

class GridView : public ui::qt::ControlView {
 public:
  GridView(Grid& grid, QTableWidget* table, ui::qt::EventSink& sink)
      : ControlView(grid, table, sink), grid_(grid), table_(table) {
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    QObject::connect(table_, &QTableWidget::itemChanged, context(), [this](QTableWidgetItem* item) {
      int col = item->column() + 1, row = item->row() + 1;
      std::string typed = item->text().toStdString();
      this->sink().user_event([this, col, row, typed] { grid_.TypeByUser(col, row, typed); });
      show_cell(row, col);
    });
    QObject::connect(table_, &QTableWidget::cellClicked, context(), [this](int row, int col) {
      this->sink().user_event([this, row, col] { grid_.ClickByUser(col + 1, row + 1); });
    });
    // A drop-down cell offers its items on a double click; the grid hears the double click first.
    QObject::connect(table_, &QTableWidget::cellDoubleClicked, context(), [this](int row, int col) {
      this->sink().user_event([this, row, col] { grid_.DblClickByUser(col + 1, row + 1); });
      const std::vector<std::string>* items = grid_.cell_list(col + 1, row + 1);
      if (!items) return;
      QMenu menu;
      for (const std::string& item : *items) menu.addAction(QString::fromStdString(item));
      QRect cell = table_->visualRect(table_->model()->index(row, col));
      QAction* chosen = menu.exec(table_->viewport()->mapToGlobal(cell.bottomLeft()));
      if (!chosen) return;
      std::string item = chosen->text().toStdString();
      this->sink().user_event(
          [this, row, col, item] { grid_.ChooseByUser(col + 1, row + 1, item); });
      show_cell(row + 1, col + 1);
    });
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        table_, &QWidget::customContextMenuRequested, context(), [this](const QPoint& at) {
          QModelIndex index = table_->indexAt(at);
          if (!index.isValid()) return;
          int col = index.column() + 1, row = index.row() + 1;
          this->sink().user_event([this, col, row] { grid_.RightClickByUser(col, row); });
        });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property.empty() || property == "rows" || property == "cols" || property == "cells" ||
        property == "locks")
      show_cells();
    if (property.empty() || property == "mode") show_mode();
    if (property.empty() || property == "widths") show_widths();
  }

 private:
  void show_cells() {
    QSignalBlocker quiet(table_);
    table_->setColumnCount(grid_.max_cols());
    table_->setRowCount(grid_.max_rows());
    for (int col = 1; col <= grid_.max_cols(); ++col)
      table_->setHorizontalHeaderItem(
          col - 1, new QTableWidgetItem(QString::fromStdString(grid_.cell(col, 0))));
    for (int row = 1; row <= grid_.max_rows(); ++row) {
      std::string header = grid_.cell(0, row);
      table_->setVerticalHeaderItem(
          row - 1, new QTableWidgetItem(header.empty() ? QString::number(row)
                                                       : QString::fromStdString(header)));
      for (int col = 1; col <= grid_.max_cols(); ++col) show_cell(row, col);
    }
    table_->resizeColumnsToContents();
    show_widths();
  }

  void show_cell(int row, int col) {
    QSignalBlocker quiet(table_);
    QTableWidgetItem* item = table_->item(row - 1, col - 1);
    if (!item) {
      item = new QTableWidgetItem;
      table_->setItem(row - 1, col - 1, item);
    }
    item->setText(QString::fromStdString(grid_.cell(col, row)));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A drop-down cell is chosen from, never typed over.
    if (!grid_.cell_locked(col, row) && !grid_.cell_list(col, row)) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
  }

  // Widths count characters of the grid's font, measured by its Latin letters as the platform
  // does (a Chinese character counts two); 0 keeps the width the contents need. A header is never
  // cut: a font wider than the platform's would otherwise clip the column's caption.
  void show_widths() {
    static const QString kLatin = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const double character = table_->fontMetrics().horizontalAdvance(kLatin) / 52.0;
    QHeaderView* header = table_->horizontalHeader();
    const int margins =
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    for (int col = 1; col <= grid_.max_cols(); ++col) {
      double width = grid_.col_width(col);
      if (width <= 0) continue;
      const int caption =
          header->fontMetrics().horizontalAdvance(QString::fromStdString(grid_.cell(col, 0)));
      table_->setColumnWidth(col - 1,
                             std::max(static_cast<int>(width * character) + 8, caption + margins));
    }
  }

  void show_mode() {
    const int mode = grid_.operation_mode();
    table_->setSelectionBehavior(mode >= 2 ? QAbstractItemView::SelectRows
                                           : QAbstractItemView::SelectItems);
    table_->setSelectionMode(mode == 4 ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::SingleSelection);
    table_->setEditTriggers(mode == 1 || mode >= 3 ? QAbstractItemView::NoEditTriggers
                                                   : QAbstractItemView::DoubleClicked |
                                                         QAbstractItemView::EditKeyPressed |
                                                         QAbstractItemView::AnyKeyPressed);
  }

  Grid& grid_;
  QTableWidget* table_;
};

}  // namespace

ViewPtr make_grid_view(Control& c, QWidget* parent, ui::qt::EventSink& sink) {
  return std::make_unique<GridView>(dynamic_cast<Grid&>(c), new QTableWidget(parent), sink);
}

}  // namespace com::qt
