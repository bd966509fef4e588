// Data windows as a table: one column per column of the presentation object, with its heading and
// width, hidden where the object hides it, numbers right-aligned; a cell is editable where the
// object allows it in that row. A cell the user leaves with new text is the data window's
// itemchanged; text that does not fit the column's type is refused and the stored value shown
// again.
#include <QApplication>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include "pb/datawindow.h"
#include "pb/qt/views.h"
#include "ui/qt/control_view.h"
#include "ui/qt/scale.h"

namespace pb::qt {
namespace {

class DataWindowView : public ui::qt::ControlView {
 public:
  DataWindowView(DataWindow& dw, QTableWidget* table, ui::qt::EventSink& sink)
      : ControlView(dw, table, sink), dw_(dw), table_(table) {
    QObject::connect(table_, &QTableWidget::itemChanged, context(), [this](QTableWidgetItem* item) {
      long row = item->row() + 1;
      int column = item->column();
      std::string text = item->text().toStdString();
      this->sink().user_event([this, row, column, text] {
        if (column >= static_cast<int>(dw_.columns().size())) return;
        if (dw_.edit_by_user(row, dw_.columns()[column].name, text) != 1) {
          QApplication::beep();
          show_rows();
        }
      });
    });
  }

 protected:
  void sync_own(const std::string& property) override {
    if (property == "dataobject") columns_shown_ = false;
    if (property.empty() || property == "rows") show_rows();
  }

 private:
  void show_columns() {
    const auto& columns = dw_.columns();
    table_->setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const DwColumn& c : columns)
      headers << QString::fromStdString(c.header.empty() ? c.name : c.header);
    table_->setHorizontalHeaderLabels(headers);
    for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
      table_->setColumnHidden(col, !columns[col].visible);
      if (columns[col].width > 0) table_->setColumnWidth(col, ui::qt::x_pixels(columns[col].width));
      if (is_number(columns[col]))
        table_->horizontalHeaderItem(col)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    columns_shown_ = true;
  }

  static bool is_number(const DwColumn& c) {
    return c.type == ColumnType::Number || c.type == ColumnType::Decimal;
  }

  void show_rows() {
    QSignalBlocker quiet(table_);
    if (!columns_shown_) show_columns();
    const auto& columns = dw_.columns();
    table_->setRowCount(static_cast<int>(dw_.row_count()));
    for (long row = 1; row <= dw_.row_count(); ++row) {
      for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
        QString text = QString::fromStdString(dw_.get_item_string(row, columns[col].name));
        QTableWidgetItem* item = table_->item(static_cast<int>(row - 1), col);
        if (!item) {
          item = new QTableWidgetItem;
          if (is_number(columns[col])) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
          table_->setItem(static_cast<int>(row - 1), col, item);
        }
        // Whether a row may be edited can change with its values (a leaf flag), so every time.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (dw_.editable(row, columns[col].name)) flags |= Qt::ItemIsEditable;
        if (item->flags() != flags) item->setFlags(flags);
        if (item->text() != text) item->setText(text);
      }
    }
  }

  DataWindow& dw_;
  QTableWidget* table_;
  bool columns_shown_ = false;
};

}  // namespace

void register_views() {
  ui::qt::register_view(
      "datawindow", [](ui::Control& control, QWidget* parent, ui::qt::EventSink& sink) {
        auto* table = new QTableWidget(parent);
        // No row-number column: the host's data windows have none.
        table->verticalHeader()->hide();
        table->verticalHeader()->setDefaultSectionSize(20);
        table->horizontalHeader()->setHighlightSections(false);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        return std::make_unique<DataWindowView>(dynamic_cast<DataWindow&>(control), table, sink);
      });
}

}  // namespace pb::qt
