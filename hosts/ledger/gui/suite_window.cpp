/*
 * Builds the suite's small window from the session the host holds and sends each button press back
 * to the host. The constructor reads the session through calls_ once to fill the user, language
 * and sub-system boxes, and reads the company name straight from the store. A button press calls
 * run, which first signs in with what the boxes show at that moment. It then calls the named
 * method with the window disabled and shows the failure text returned, an empty text clearing the
 * last one. The window keeps a reference to the caller's GuiCalls, which must outlive it.
 */
#include "suite_window.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "database.h"
#include "suite.h"

namespace ledgerhost::gui {
namespace {

// A code sent to the host, paired with the label shown beside it.
struct Choice {
  const char* code;
  const char* label;
};

constexpr Choice kLanguages[] = {{"CHS", "简体中文"}, {"CHT", "繁體中文"}, {"EN", "English"}};
constexpr Choice kSubsystems[] = {{"GL", "总账"}, {"JS", "结算中心"}};

// Each item shows code and label but carries the code as its data; the item whose code equals
// current is selected, and with no match the box keeps its first item.
void fill(QComboBox* box, const Choice* choices, std::size_t count, const std::string& current) {
  for (std::size_t i = 0; i < count; ++i) {
    box->addItem(QString::fromUtf8(choices[i].code) + "  " + QString::fromUtf8(choices[i].label),
                 QString::fromUtf8(choices[i].code));
    if (current == choices[i].code) box->setCurrentIndex(static_cast<int>(i));
  }
}

// The account set's name as the suite keeps it; "" when the store has none.
std::string company_name() {
  // Any std::exception from the query is swallowed, so the window still opens, showing the unnamed
  // label.
  try {
    suite::Rows rows = suite::Suite::Get().db().Query(
        "SELECT FValue FROM t_SystemProfile WHERE FCategory = 'General' AND FKey = 'CompanyName'");
    // A missing row and a NULL value both count as no name.
    if (!rows.rows.empty() && !rows.rows.front()[0].IsNull())
      return rows.rows.front()[0].ToString();
  } catch (const std::exception&) {
  }
  return "";
}

}  // namespace

SuiteWindow::SuiteWindow(const GuiCalls& calls, QWidget* parent)
    : QWidget(parent),
      calls_(calls),
      user_(new QComboBox(this)),
      language_(new QComboBox(this)),
      subsystem_(new QComboBox(this)),
      system_setting_(new QPushButton(QString::fromUtf8("系统参数(&S)..."), this)),
      adjust_periods_(new QPushButton(QString::fromUtf8("调整期间(&A)..."), this)),
      status_(new QLabel(this)) {
  setWindowTitle(QString::fromUtf8("泓岳财务"));
  GuiSession session = calls_.session();
  // Editable, so any user name can be typed; the list offers only the session's user.
  user_->setEditable(true);
  user_->addItem(QString::fromStdString(session.user));
  fill(language_, kLanguages, std::size(kLanguages), session.language);
  fill(subsystem_, kSubsystems, std::size(kSubsystems), session.subsystem);

  auto* form = new QFormLayout;
  std::string company = company_name();
  form->addRow(QString::fromUtf8("账套："),
               new QLabel(company.empty() ? QString::fromUtf8("（未命名）")
                                          : QString::fromStdString(company),
                          this));
  form->addRow(QString::fromUtf8("用户(&U)："), user_);
  form->addRow(QString::fromUtf8("语言(&L)："), language_);
  form->addRow(QString::fromUtf8("子系统(&B)："), subsystem_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(system_setting_);
  buttons->addWidget(adjust_periods_);
  status_->setWordWrap(true);
  status_->setStyleSheet("color: #a00000");
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addWidget(status_);
  connect(system_setting_, &QPushButton::clicked, this, [this] { run("SystemSetting"); });
  connect(adjust_periods_, &QPushButton::clicked, this, [this] { run("AdjustPeriodOpen"); });
  system_setting_->setDefault(true);
  // Ctrl+Q closes the window, and with it the run, also where no window manager offers
  // a close box.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this), &QShortcut::activated, this,
          &QWidget::close);
  setMinimumWidth(320);
}

GuiSession SuiteWindow::chosen() const {
  // Language and sub-system come from the item data, so "EN" rather than "EN  English"; the user
  // text is trimmed of surrounding spaces.
  return {user_->currentText().trimmed().toStdString(),
          language_->currentData().toString().toStdString(),
          subsystem_->currentData().toString().toStdString()};
}

void SuiteWindow::run(const std::string& method) {
  // Sign-in comes first, so the method runs under the session chosen now rather than the one the
  // window opened with.
  calls_.sign_in(chosen());
  status_->clear();
  setEnabled(false);  // the component's dialog is modal to the suite
  std::string failure = calls_.run(method);
  setEnabled(true);
  // An empty failure clears the label, so an earlier error disappears after a call that succeeds.
  status_->setText(QString::fromStdString(failure));
}

}  // namespace ledgerhost::gui
