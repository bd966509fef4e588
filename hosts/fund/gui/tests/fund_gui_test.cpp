// The fund host on screen, offscreen: signing in fills the globals, w_syspro renders from the
// demo database with every caption's glyphs, and fund-host draws windows into PNG files without
// linking Qt itself.
#include <dlfcn.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "dataobjects.h"
#include "demo_data.h"
#include "embedded_sql.h"
#include "gui_module.h"
#include "main_window.h"
#include "pb/clock.h"
#include "pb/qt/views.h"
#include "pb/runtime.h"
#include "sign_in.h"
#include "ui/button.h"
#include "ui/message_box.h"
#include "ui/qt/window_view.h"
#include "ui/static_text.h"
#include "ui/toggle.h"

namespace {

// Declared in init, since the sign-in and the windows read and write these globals.
const char* const kGlobals[] = {"gs_userqybm",     "gs_usergrant", "gs_username",
                                "gs_appdir",       "gs_userqymc",  "gs_userqybm_old",
                                "gs_userqymc_old", "gs_kjqj",      "gs_pzxhbmgz"};

// The & marking a mnemonic is dropped from button texts; other widgets fall back to a "title"
// property, empty when it is not set.
QString caption_of(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().remove('&');
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  return w->property("title").toString();
}

// What keeps a widget's texts from showing whole, one line per fault; nothing when all fit.
QStringList text_faults(QWidget* w) {
  // Each widget kind is measured with its own font against the room it has; other kinds give no
  // faults.
  QStringList faults;
  const QFontMetrics fm(w->font());
  QStyle* style = w->style();
  // A fault is added when either dimension is over; passing 0 for a need skips that dimension.
  auto need = [&](const QString& what, int width, int height, QSize room) {
    if (width > room.width() || height > room.height())
      faults << QString("%1 needs %2x%3, has %4x%5")
                    .arg(what)
                    .arg(width)
                    .arg(height)
                    .arg(room.width())
                    .arg(room.height());
  };
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (!label->text().isEmpty())
      need(label->text(), fm.horizontalAdvance(label->text()), fm.height(),
           label->contentsRect().size());
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    if (!group->title().isEmpty())
      need(group->title(), fm.horizontalAdvance(group->title()) + 16, fm.height(), group->size());
  } else if (auto* toggle = qobject_cast<QAbstractButton*>(w);
             toggle && !qobject_cast<QPushButton*>(w)) {
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    // Indicator and gap come from the style, so the check follows whichever style is in use.
    const int indicator = style->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, w);
    const int spacing = style->pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    const QString text = toggle->text().remove('&');
    need(text, indicator + spacing + fm.horizontalAdvance(text.trimmed()), fm.height(),
         toggle->size());
  } else if (auto* button = qobject_cast<QPushButton*>(w)) {
    const QString text = button->text().remove('&');
    const int icon =
        button->icon().isNull() ? 0 : button->iconSize().width() + (text.isEmpty() ? 0 : 4);
    if (text.isEmpty() && button->icon().isNull())
      faults << "a button with neither caption nor picture";
    need(text, icon + fm.horizontalAdvance(text) + 8, std::max(fm.height(), icon) + 4,
         button->size());
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
      widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    // The closed box's size comes from the style for the widest item, so the frame and arrow are
    // counted.
    const QSize closed =
        style->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, fm.height()), combo);
    need("its widest item", closed.width(), fm.height() + 4, combo->size());
    if (combo->count() > 0) {
      // The list is dropped down so its viewport has a real size, then closed again.
      combo->showPopup();
      need("its widest item dropped down", widest + 8, 0, combo->view()->viewport()->size());
      combo->hidePopup();
    }
  } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
    // A line edit is checked only for the height of one line.
    need("a line of text", 0, fm.height() + 2, line->contentsRect().size());
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(w); text && text->isReadOnly()) {
    // The document size is taken as a number of lines and multiplied by the line spacing.
    const int lines = static_cast<int>(text->document()->size().height());
    need("its text", 0, lines * fm.lineSpacing(), text->viewport()->size());
  } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
    int shown = 0;
    for (int col = 0; col < table->columnCount(); ++col) {
      if (table->isColumnHidden(col)) continue;
      shown += table->columnWidth(col);
      const QString heading = table->horizontalHeaderItem(col)->text();
      // A heading with an underscore or beginning with an ASCII character counts as a raw column
      // name.
      if (heading.contains('_') || heading.at(0).unicode() < 0x80)
        faults << "heading " + heading + " is a raw column name";
      const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table);
      // A heading needs its text plus the header margin on both sides; each cell needs its text
      // plus 8.
      need("heading " + heading, fm.horizontalAdvance(heading) + 2 * margin, 0,
           QSize(table->columnWidth(col), 0));
      for (int row = 0; row < table->rowCount(); ++row)
        need(table->item(row, col)->text(), fm.horizontalAdvance(table->item(row, col)->text()) + 8,
             0, QSize(table->columnWidth(col), 0));
    }
    // The usual columns fit without scrolling sideways.
    need("its columns", shown, 0, table->viewport()->size());
  }
  return faults;
}

}  // namespace

class FundGuiTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test starts from a reset runtime; the clock is fixed before the demo data loads because
  // the demo's periods follow it.
  void init() {
    pb::Runtime& rt = pb::Runtime::instance();
    rt.reset();
    for (const char* g : kGlobals) rt.declare_global(g);
    fundhost::register_dataobjects();
    // The demo's periods follow the clock: the society's current period is January 2026.
    pb::set_fixed_now(pb::DateTime{2026, 1, 5, 9, 0, 0});
    QVERIFY(rt.sqlca().connect());
    rt.sqlca().execute_immediate(fundhost::kSchemaSql);
    QVERIFY(fundhost::load_demo_data(rt.sqlca()));
    QCOMPARE(rt.sqlca().sqlcode, 0L);
    rt.sqlca().commit();
  }
  void cleanup() {
    // Unfixes the clock so later tests see the real time.
    pb::Runtime::instance().reset();
    pb::set_fixed_now(std::nullopt);
  }

  void signInFillsTheGlobalsOrSaysWhy() {
    using fundhost::gui::sign_in;
    pb::Runtime& rt = pb::Runtime::instance();
    struct Refused {
      fundhost::gui::Credentials c;
      std::string message;
    } const refused[] = {
        {{"999", "1111111111", "张三"}, "区域编码 999 不存在"},
        {{"101010101001", "11a", "张三"}, "权限串只能由数字组成"},
        {{"101010101001", "1111111111", "  "}, "请输入操作员姓名"},
    };
    // gs_userqybm staying empty after each refusal shows that nothing was written.
    for (const Refused& r : refused) {
      QCOMPARE(sign_in(r.c), std::optional<std::string>(r.message));
      QCOMPARE(rt.global("gs_userqybm"), std::string());
    }

    // The name's spaces are trimmed away, while the rights string is stored exactly as given.
    QCOMPARE(sign_in({"101010101001", "1111111011", " 张三 "}), std::nullopt);
    QCOMPARE(rt.global("gs_userqybm"), std::string("101010101001"));
    QCOMPARE(rt.global("gs_userqymc"), std::string("杏花村"));
    QCOMPARE(rt.global("gs_userqymc_old"), std::string("杏花村"));
    QCOMPARE(rt.global("gs_usergrant"), std::string("1111111011"));
    QCOMPARE(rt.global("gs_username"), std::string("张三"));
    QCOMPARE(rt.global("gs_kjqj"), std::string("202601"));
    QVERIFY(!rt.global("gs_appdir").empty());
    QCOMPARE(fundhost::gui::period_label(rt.global("gs_kjqj")), std::string("期间：2026年01月"));

    // A society without books: no period.
    QCOMPARE(sign_in({"101010101002", "1", "张三"}), std::nullopt);
    QCOMPARE(rt.global("gs_kjqj"), std::string());
    QCOMPARE(fundhost::gui::period_label(""), std::string("期间："));
    QVERIFY(fundhost::gui::regions().size() > 2);
  }

  void systemParametersRenderFromTheDemoDatabase() {
    pb::Runtime& rt = pb::Runtime::instance();
    rt.load_library(FUND_LIB);
    pb::qt::register_views();
    QCOMPARE(fundhost::gui::sign_in({"101010101001", "1111111111", "管理员"}), std::nullopt);
    pb::Window& w = rt.open("w_syspro");
    ui::qt::WindowView view(w);
    // No MainWindow here, so the view's events only pump the runtime.
    view.after_event = [] { pb::Runtime::instance().pump(); };
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The size follows from the window's layout units.
    QCOMPARE(view.size(), QSize(717, 454));
    QCOMPARE(view.windowTitle(), QString("系统参数设置"));

    int captions = 0;
    for (const auto& control : w.controls()) {
      QWidget* widget = view.view(control->name())->widget();
      // Every control must lie wholly inside the view.
      QVERIFY2(view.rect().contains(widget->geometry()), control->name().c_str());
      QString caption = caption_of(widget);
      QFontMetrics metrics(widget->font());
      // inFontUcs4 fails for any character the font has no glyph for.
      for (char32_t c : caption.toUcs4()) QVERIFY2(metrics.inFontUcs4(c), qPrintable(caption));
      // Readable means whole, too: buttons and labels are wide enough for their captions.
      if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLabel*>(widget)) {
        int needed = metrics.horizontalAdvance(caption.trimmed()) +
                     (dynamic_cast<ui::Toggle*>(control.get()) ? 20 : 0);
        QVERIFY2(needed <= widget->width(), qPrintable(caption));
      }
      if (!caption.isEmpty()) ++captions;
      // Each toggle's widget must show the model's checked state.
      if (auto* toggle = dynamic_cast<ui::Toggle*>(control.get()))
        QCOMPARE(qobject_cast<QAbstractButton*>(widget)->isChecked(), toggle->checked());
    }
    QVERIFY(captions > 30);

    // The operator decides household types: the window's script disables the data window.
    auto* table = qobject_cast<QTableWidget*>(view.view("dw_1")->widget());
    QVERIFY(table && table->isEnabled() && table->rowCount() > 0);
    auto* rb_22 = qobject_cast<QAbstractButton*>(view.view("rb_22")->widget());
    // Clicking rb_22 runs the window's script, which disables dw_1 and unchecks rb_21.
    QTest::mouseClick(rb_22, Qt::LeftButton);
    QVERIFY(!table->isEnabled());
    QVERIFY(!qobject_cast<QAbstractButton*>(view.view("rb_21")->widget())->isChecked());
  }

  // Every text of every fund window shows whole at the size its layout units give: captions,
  // labels, group titles, each item of a drop-down list (closed and dropped down), data-window
  // headings and cells, read-only texts; picture buttons show a picture; no heading is a raw
  // column name.
  void everyFundWindowShowsItsTextsWhole() {
    pb::Runtime& rt = pb::Runtime::instance();
    rt.load_library(FUND_LIB);
    pb::qt::register_views();
    QCOMPARE(fundhost::gui::sign_in({"101010101001", "1111111111", "管理员"}), std::nullopt);
    // w_first_month asks twice before it re-initialises the society's books.
    auto previous =
        ui::set_message_box_handler([](const ui::MessageBoxRequest&) { return ui::Answer::Yes; });
    QStringList clipped;
    int checked = 0;
    for (const char* name : {"w_syspro", "w_first_month", "w_jkcpset", "w_kemu", "w_qybm", "w_xmlb",
                             "w_xmqxz", "w_xmqbg", "w_datafile", "w_redata"}) {
      pb::Window& w = rt.open(name);
      QVERIFY2(w.is_open(), name);
      ui::qt::WindowView view(w);
      view.show();
      QVERIFY(QTest::qWaitForWindowExposed(&view));
      for (const auto& control : w.controls()) {
        // Hidden controls are skipped, as they show no text.
        if (!control->visible()) continue;
        QWidget* widget = view.view(control->name())->widget();
        const QString where = QString("%1.%2").arg(name, QString::fromStdString(control->name()));
        // Faults are gathered over all windows and reported once, so one run lists every clipped
        // text.
        for (const QString& fault : text_faults(widget)) clipped << where + ": " + fault;
        ++checked;
      }
      w.close();
    }
    ui::set_message_box_handler(std::move(previous));
    // The floor fails the test if the loop ends up checking almost nothing.
    QVERIFY(checked > 150);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("\n")));
  }

  void mainWindowMenuOpensClassesAndClosingWMainEndsAll() {
    pb::Runtime& rt = pb::Runtime::instance();
    rt.load_library(FUND_LIB);
    // A bare w_main without labels: place then keeps the whole main view as the body.
    rt.register_class("w_main", [] {
      auto w = std::make_unique<pb::Window>("w_main");
      w->set_title("主窗口");
      return w;
    });
    QCOMPARE(fundhost::gui::sign_in({"101010101001", "1111111111", "管理员"}), std::nullopt);
    pb::Window& w_main = rt.open("w_main");
    fundhost::gui::MainWindow main(w_main);
    // Wired by hand, as fund_gui_run does, so closes reach the main window.
    rt.on_closed = [&](const pb::Window& w) { main.window_closed(w); };
    auto* syspro = main.findChild<QAction*>("w_syspro");
    QVERIFY(syspro && syspro->isEnabled());
    syspro->trigger();
    pb::Window* opened = rt.find_open("w_syspro");
    QVERIFY(opened);
    QVERIFY(main.view_of(*opened) && main.view_of(*opened)->isVisible());
    syspro->trigger();  // a second time brings the open window forward
    // The second trigger opened nothing new: w_main and w_syspro are the only windows.
    QCOMPARE(rt.open_windows().size(), size_t{2});

    // The exit button closes the window through the model; its view goes with it.
    QTest::mouseClick(qobject_cast<QAbstractButton*>(main.view_of(*opened)->view("cb_2")->widget()),
                      Qt::LeftButton);
    QVERIFY(!rt.find_open("w_syspro"));
    syspro->trigger();
    QVERIFY(rt.find_open("w_syspro"));

    // A window that ends the session closes itself, then w_main, from its own button; w_main
    // takes w_syspro with it.
    rt.register_class("w_closer", [] {
      struct Closer : pb::Window {
        Closer() : pb::Window("w_closer") {}
        void create() override {
          set_rect({0, 0, 1000, 600});
          auto* cb = add<ui::CommandButton>("cb_1");
          cb->set_rect({100, 100, 400, 112});
          // Closes its own window and then w_main from inside its click, while its view is still
          // handling that click.
          cb->on_clicked = [this] {
            close();
            pb::Runtime::instance().find_open("w_main")->close();
          };
        }
      };
      return std::make_unique<Closer>();
    });
    main.open_class("w_closer");
    pb::Window* closer = rt.find_open("w_closer");
    QVERIFY(closer);
    // A QPointer turns null once the view is deleted, which the check below waits for.
    QPointer<ui::qt::WindowView> closer_view = main.view_of(*closer);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(closer_view->view("cb_1")->widget()),
                      Qt::LeftButton);
    QVERIFY(rt.open_windows().empty());
    // QTRY_VERIFY keeps running the event loop, so the deferred deletion can happen.
    QTRY_VERIFY(!closer_view);  // the view went once its click had returned
    // The handler captures main by reference and main is about to be destroyed.
    rt.on_closed = nullptr;
  }

  void runSignsInShowsWMainAndEndsWhenItCloses() {
    pb::Runtime& rt = pb::Runtime::instance();
    rt.load_library(FUND_LIB);
    rt.register_class("w_main", [] {
      auto w = std::make_unique<pb::Window>("w_main");
      w->set_title("主窗口");
      // The labels must exist, since fund_gui_run writes them and place measures the body from
      // them.
      w->set_rect({0, 0, 3600, 2400});
      w->add<ui::StaticText>("kjqj")->set_rect({40, 2300, 800, 64});
      w->add<ui::StaticText>("dqqy")->set_rect({900, 2300, 1600, 64});
      return w;
    });
    rt.open("w_main");
    // Loads the GUI module as a shared library and calls its entry point by name.
    void* module = dlopen(FUND_GUI, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(module, dlerror());
    auto run = reinterpret_cast<fundhost::GuiRunFunction>(dlsym(module, "fund_gui_run"));
    QVERIFY(run);

    // The user signs in as the second village, opens w_syspro from the menu, then closes w_main.
    QStringList seen;
    QTimer user;
    // Every 10 ms the timer plays the user: it fills and accepts the modal sign-in form if one is
    // up, otherwise it acts on the visible main window.
    connect(&user, &QTimer::timeout, [&] {
      if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        auto* region = form->findChild<QComboBox*>();
        // Selects the region by its item data, the code, not by the shown text.
        region->setCurrentIndex(region->findData("101010101002"));
        // The second line edit is the operator name; the rights keep their prefilled value.
        form->findChildren<QLineEdit*>()[1]->setText("李四");
        form->accept();
        return;
      }
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(top);
        if (!main || !main->isVisible()) continue;
        // The labels are read before w_syspro opens; the second society has no period yet, so the
        // period label shows only its prefix.
        for (const char* label : {"kjqj", "dqqy"}) seen << main->findChild<QLabel*>(label)->text();
        main->findChild<QAction*>("w_syspro")->trigger();
        seen << (rt.find_open("w_syspro") ? "w_syspro open" : "w_syspro closed");
        user.stop();
        // Closing the main window goes through closeEvent and the model, which quits the loop, so
        // run returns 0.
        main->close();
      }
    });
    user.start(10);
    int argc = 1;
    char name[] = "fund-host";
    char* argv[] = {name, nullptr};
    QCOMPARE(run(argc, argv), 0);
    // The period label is empty because the second society has no books.
    QCOMPARE(seen, QStringList({"期间：", "区域：李家庄", "w_syspro open"}));
    QCOMPARE(rt.global("gs_username"), std::string("李四"));
    QVERIFY(rt.open_windows().empty());
  }

  void fundHostDrawsWindowsIntoFilesWithoutLinkingQt() {
    QFile host(FUND_HOST);
    QVERIFY(host.open(QIODevice::ReadOnly));
    // No "libQt6" in the host binary's bytes shows it needs no Qt library.
    QVERIFY2(!host.readAll().contains("libQt6"), "the scripted host must not need Qt");

    QTemporaryDir dir;
    const QString syspro = dir.filePath("w_syspro.png"), main = dir.filePath("w_main.png");
    struct Case {
      QStringList args;
      QByteArray script;
      int exit_code;
      QByteArray out;
      QString file;
      // A window opened by script and saved through --screenshot, w_main saved by the script
      // command, and a path that cannot be written, which exits with 1 and prints nothing.
      QSize size;
    } const cases[] = {
        {{"--demo", "--screenshot", syspro},
         "open w_syspro\n",
         0,
         "screenshot \"" + syspro.toUtf8() + "\" 717x454\n",
         syspro,
         {717, 454}},
        {{"--demo"},
         "screenshot " + main.toUtf8() + "\n",
         0,
         "screenshot \"" + main.toUtf8() + "\" 788x680\n",
         main,
         {788, 680}},
        {{"--demo"}, "screenshot /nonexistent/dir/x.png\n", 1, "", "", {}},
    };
    for (const Case& c : cases) {
      QProcess p;
      p.start(FUND_HOST, c.args);
      p.write(c.script);
      p.closeWriteChannel();
      QVERIFY(p.waitForFinished(60000));
      QCOMPARE(p.exitCode(), c.exit_code);
      QCOMPARE(p.readAllStandardOutput(), c.out);
      // An empty file marks the failing case; it is checked through the error text alone.
      if (c.file.isEmpty()) {
        QVERIFY(p.readAllStandardError().contains("cannot write /nonexistent/dir/x.png"));
        continue;
      }
      QImage image(c.file);
      QCOMPARE(image.size(), c.size);
    }
  }

  void withoutADisplayTheGuiStaysInTheTerminal() {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables the host has no display to use, so --gui falls back to the terminal.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    p.setProcessEnvironment(env);
    p.start(FUND_HOST, {"--gui"});
    p.write("print gs_userqybm\n");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardError(),
             QByteArray("fund-host: no display, staying in the terminal\n"));
    // The demo database is the default on screen, and so in its stead.
    QCOMPARE(p.readAllStandardOutput(), QByteArray("gs_userqybm=101010101001\n"));
  }
};

QTEST_MAIN(FundGuiTest)
#include "fund_gui_test.moc"
