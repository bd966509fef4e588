// Data windows as a table: one column per column of the presentation object, editable where the
// object allows it. A cell the user leaves with new text is the data window's itemchanged; text
// that does not fit the column's type is refused and the stored value shown again.
#include <QApplication>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include "pb/datawindow.h"
#include "pb/qt/views.h"
#include "ui/qt/control_view.h"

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
    if (property.empty() || property == "rows") show_rows();
  }

 private:
  void show_rows() {
    QSignalBlocker quiet(table_);
    const auto& columns = dw_.columns();
    table_->setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const DwColumn& c : columns) headers << QString::fromStdString(c.name);
    table_->setHorizontalHeaderLabels(headers);
    table_->setRowCount(static_cast<int>(dw_.row_count()));
    for (long row = 1; row <= dw_.row_count(); ++row) {
      for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
        QString text = QString::fromStdString(dw_.get_item_string(row, columns[col].name));
        QTableWidgetItem* item = table_->item(static_cast<int>(row - 1), col);
        if (!item) {
          item = new QTableWidgetItem;
          Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
          if (columns[col].editable) flags |= Qt::ItemIsEditable;
          item->setFlags(flags);
          table_->setItem(static_cast<int>(row - 1), col, item);
        }
        if (item->text() != text) item->setText(text);
      }
    }
  }

  DataWindow& dw_;
  QTableWidget* table_;
};

}  // namespace

void register_views() {
  ui::qt::register_view(
      "datawindow", [](ui::Control& control, QWidget* parent, ui::qt::EventSink& sink) {
        auto* table = new QTableWidget(parent);
        table->verticalHeader()->setDefaultSectionSize(20);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        return std::make_unique<DataWindowView>(dynamic_cast<DataWindow&>(control), table, sink);
      });
}

}  // namespace pb::qt
