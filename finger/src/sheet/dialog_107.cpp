/*
 * Keeps the General page's dialog template for each language in one table and returns the one that
 * matches a language id. Each row holds a language id, the widths and x position of its controls,
 * and its three texts. Build turns a row into a template containing a group box and the
 * show-on-startup check box. GeneralPageTemplate builds every row once, on first call, into a
 * static map. The reference it returns therefore stays valid for the life of the program, which
 * GeneralPage relies on when it stores the template's address in its page record.
 */
#include "sheet/dialog_107.h"

#include <map>

namespace Gui::Settings {
namespace {

// The French and Finnish rows move the check box from x 18 to 10 and widen it from 198 to 217. In
// English it then spans 18 to 216 inside the group's 6 to 228; in the wider rows it spans 10 to
// 227 inside 6 to 237.
struct PageTexts {
  win32::LANGID language;
  short dialogWidth;
  short groupWidth;
  short checkX;
  short checkWidth;
  const char* tab;
  const char* group;
  const char* checkBox;
};

// Dialog 235 x 156 units, 245 in Finnish and 244 in French, whose group box is 231 wide.
constexpr PageTexts kPages[] = {
    {0x0409, 235, 222, 18, 198, "General", "Options", "Start Control Center on Windows startup"},
    {0x0410, 235, 222, 18, 198, "Generale", "Opzioni",
     "Mostra &Control Center all'avvio di Windows"},
    {0x0411, 235, 222, 18, 198, "全般", "オプション",
     "Windowsスタートアップ時にコントロールセンターを表示する"},
    {0x0412, 235, 222, 18, 198, "일반", "옵션", "Windows 시작 시 Control Center 표시(&C)"},
    {0x0804, 235, 222, 18, 198, "常规", "选项", "启动 Windows 时显示控制中心(&C)"},
    {0x0407, 235, 222, 18, 198, "Allgemein", "Optionen",
     "Control Center beim Starten von Windows anzeigen"},
    {0x0C0A, 235, 222, 18, 198, "General", "Opciones",
     "Mostrar &Centro de control en el arranque de Windows"},
    {0x040C, 244, 231, 10, 217, "Général", "Options",
     "Afficher le &Centre de contrôle lors du démarrage de Windows"},
    {0x0404, 235, 222, 18, 198, "一般", "選項", "在 Windows 啟動時顯示「控制中心」(&C)"},
    {0x0406, 235, 222, 18, 198, "Generelt", "Indstillinger",
     "Start kontrolcenter, når Windows startes"},
    {0x040B, 245, 231, 10, 217, "Yleistä", "Asetukset",
     "Käynnistä Ohjauskeskus Windowsin käynnistyksen yhteydessä"},
    {0x0414, 235, 222, 18, 198, "Generelt", "Alternativer",
     "Start kontrollsenter ved oppstart av Windows"},
    {0x0416, 235, 222, 18, 198, "Geral", "Opções",
     "Iniciar o Centro de controle na inicialização do Windows"},
    {0x041D, 235, 222, 18, 198, "Allmänt", "Alternativ",
     "Starta kontrollcentret när Windows startar"},
    {0x0413, 235, 222, 18, 198, "Algemeen", "Opties",
     "Controlecentrum weergeven wanneer Windows wordt gestart"},
    {0x0816, 235, 222, 18, 198, "Geral", "Opções",
     "Mostrar Centro de Controlo no arranque do Windows"},
};

win32::DLGTEMPLATE Build(const PageTexts& texts) {
  win32::DLGTEMPLATE dialog;
  dialog.style = win32::WS_CHILD | win32::WS_DISABLED | win32::WS_CAPTION | win32::DS_SETFONT;
  dialog.cx = texts.dialogWidth;
  dialog.cy = 156;
  dialog.caption = texts.tab;
  dialog.font = "MS Shell Dlg";
  dialog.pointSize = 8;
  // The group box gets id (WORD)-1, and only the check box carries an id that the page code looks
  // up.
  dialog.items.push_back({win32::WS_CHILD | win32::WS_VISIBLE | win32::BS_GROUPBOX, 0, 6, 6,
                          texts.groupWidth, 30, static_cast<win32::WORD>(-1), "BUTTON",
                          texts.group});
  // At y 18 and 10 high, the check box sits inside the group box's vertical span of 6 to 36.
  dialog.items.push_back(
      {win32::WS_CHILD | win32::WS_VISIBLE | win32::WS_TABSTOP | win32::BS_AUTOCHECKBOX, 0,
       texts.checkX, 18, texts.checkWidth, 10, kShowOnStartupCheckBox, "BUTTON", texts.checkBox});
  return dialog;
}

}  // namespace

const win32::DLGTEMPLATE& GeneralPageTemplate(win32::LANGID language) {
  // Initialising a function-local static is thread-safe, so concurrent first calls build the map
  // only once.
  static const std::map<win32::LANGID, win32::DLGTEMPLATE> templates = [] {
    std::map<win32::LANGID, win32::DLGTEMPLATE> built;
    // emplace keeps the first row for a language id, so a repeated id in the table would be
    // ignored.
    for (const PageTexts& texts : kPages) built.emplace(texts.language, Build(texts));
    return built;
  }();
  auto it = templates.find(language);
  // Example: 0x0809 has no row, so it gets the 0x0409 template; at() can find it because the table
  // has that row.
  return it != templates.end() ? it->second : templates.at(0x0409);
}

}  // namespace Gui::Settings
