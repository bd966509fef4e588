#include "sheet_commands.h"

#include <iomanip>
#include <sstream>

#include "arguments.h"
#include "hostscript/script.h"
#include "win32/prsht.h"

namespace fingerhost {
namespace {

using hostscript::quote;

std::string Kind(win32::HWND window) {
  std::string name = win32::GetClassName(window);
  auto style = static_cast<win32::DWORD>(win32::GetWindowLongPtr(window, win32::GWL_STYLE));
  if (name == "BUTTON") {
    switch (style & win32::BS_TYPEMASK) {
      case win32::BS_GROUPBOX:
        return "groupbox";
      case win32::BS_AUTOCHECKBOX:
        return "checkbox";
      default:
        return "button";
    }
  }
  if (name == "STATIC") return "static";
  if (name == "EDIT") return "edit";
  if (name == "SysTabControl32") return "tab";
  return name == "#32770" ? "dialog" : name;
}

std::string Background(win32::HWND window) {
  win32::COLORREF color = 0;
  auto brush = static_cast<win32::HBRUSH>(win32::SendMessage(window, win32::WM_CTLCOLORDLG, 0, 0));
  if (brush == 0 || !win32::GetBrushColor(brush, &color)) return "default";
  std::ostringstream text;
  text << "0x" << std::uppercase << std::hex << std::setw(6) << std::setfill('0') << color;
  return text.str();
}

}  // namespace

win32::HWND SheetCommands::OpenSheet() { return win32::ActiveModalSheet(); }

win32::HWND SheetCommands::Sheet() {
  win32::HWND sheet = OpenSheet();
  if (sheet == 0) throw ScriptError("no sheet is open");
  return sheet;
}

void SheetCommands::SheetButton(const Args& args) {
  win32::HWND sheet = Sheet();
  // As a person clicks it: the button tells the sheet.
  win32::HWND button = win32::GetDlgItem(sheet, args[1] == "ok" ? win32::IDOK : win32::IDCANCEL);
  win32::PostMessage(button, win32::BM_CLICK, 0, 0);
}

void SheetCommands::SheetElevate(const Args&) {
  win32::HWND button = win32::GetDlgItem(Sheet(), 999);
  if (button == 0 || !win32::IsWindowVisible(button))
    throw ScriptError("the sheet has no elevation button");
  win32::PostMessage(button, win32::BM_CLICK, 0, 0);
}

void SheetCommands::SheetHelp(const Args&) {
  win32::HWND sheet = Sheet();
  // F1 in the sheet: help goes up from the focused page to the sheet.
  auto page =
      static_cast<win32::HWND>(win32::SendMessage(sheet, win32::PSM_GETCURRENTPAGEHWND, 0, 0));
  win32::PostMessage(page != 0 ? page : sheet, win32::WM_HELP, 0, 0);
}

void SheetCommands::SheetPage(const Args& args) {
  win32::HWND sheet = Sheet();
  auto count = static_cast<std::uint32_t>(win32::SendMessage(sheet, win32::PSM_GETPAGECOUNT, 0, 0));
  std::uint32_t index = ParseNumber(args[2], 0xFFFF, "page");
  if (index >= count) throw ScriptError("no page " + args[2]);
  win32::PostMessage(sheet, win32::PSM_SETCURSEL, index, 0);
}

void SheetCommands::Click(const Args& args) {
  win32::HWND sheet = Sheet();
  int id = static_cast<int>(ParseNumber(args[1], 0xFFFF, "control id"));
  auto page =
      static_cast<win32::HWND>(win32::SendMessage(sheet, win32::PSM_GETCURRENTPAGEHWND, 0, 0));
  win32::HWND control = win32::GetDlgItem(page, id);
  if (control == 0) throw ScriptError("no control " + args[1] + " on the current page");
  if (!win32::IsWindowEnabled(control) || !win32::IsWindowVisible(control)) {
    throw ScriptError("control " + args[1] + " is disabled or invisible");
  }
  win32::PostMessage(control, win32::BM_CLICK, 0, 0);
}

void SheetCommands::Show(const Args& args) {
  win32::HWND sheet = Sheet();
  if (args.size() == 2) {
    // One control: the sheet's own, else the current page's.
    int id = static_cast<int>(ParseNumber(args[1], 0xFFFFFFFFu, "control id"));
    auto current =
        static_cast<win32::HWND>(win32::SendMessage(sheet, win32::PSM_GETCURRENTPAGEHWND, 0, 0));
    for (win32::HWND owner : {sheet, current}) {
      win32::HWND control = owner != 0 ? win32::GetDlgItem(owner, id) : 0;
      if (control != 0 && win32::GetClassName(control) != "#32770") {
        PrintWindow(control, owner, "");
        return;
      }
    }
    throw ScriptError("no control " + args[1] + " in the sheet or on the current page");
  }
  win32::RECT rect;
  win32::GetWindowRect(sheet, &rect);
  out_ << "sheet dialog text=" << quote(win32::GetWindowText(sheet)) << " rect=" << rect.left << ","
       << rect.top << "," << rect.right << "," << rect.bottom << " background=" << Background(sheet)
       << (win32::IsWindowVisible(sheet) ? "" : " visible=0") << "\n";
  auto count = static_cast<std::size_t>(win32::SendMessage(sheet, win32::PSM_GETPAGECOUNT, 0, 0));
  auto current =
      static_cast<win32::HWND>(win32::SendMessage(sheet, win32::PSM_GETCURRENTPAGEHWND, 0, 0));
  std::vector<win32::HWND> pages;
  for (win32::HWND child : win32::GetChildren(sheet)) {
    if (win32::GetClassName(child) == "#32770") pages.push_back(child);
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::string title;
    win32::SendMessage(sheet, win32::PSM_GETPAGETITLE, i, reinterpret_cast<win32::LPARAM>(&title));
    out_ << "  page" << i << " page text=" << quote(title) << "\n";
  }
  for (win32::HWND child : win32::GetChildren(sheet)) {
    if (win32::GetClassName(child) != "#32770") PrintWindow(child, sheet, "  ");
  }
  if (current != 0) {
    out_ << "  current page text=" << quote(win32::GetWindowText(current))
         << " background=" << Background(current) << "\n";
    for (win32::HWND child : win32::GetChildren(current)) PrintWindow(child, current, "    ");
  }
}

void SheetCommands::PrintWindow(win32::HWND window, win32::HWND relativeTo,
                                const std::string& indent) {
  win32::RECT rect;
  win32::GetWindowRect(window, &rect);
  win32::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  win32::MapWindowPoints(0, relativeTo, corners, 2);
  std::string kind = Kind(window);
  int id = win32::GetDlgCtrlID(window);
  out_ << indent << (id == 0xFFFF ? -1 : id) << " " << kind
       << " text=" << quote(win32::GetWindowText(window)) << " rect=" << corners[0].x << ","
       << corners[0].y << "," << corners[1].x << "," << corners[1].y
       << " enabled=" << (win32::IsWindowEnabled(window) ? 1 : 0)
       << " visible=" << (win32::IsWindowVisible(window) ? 1 : 0);
  if (kind == "checkbox")
    out_ << " checked=" << win32::SendMessage(window, win32::BM_GETCHECK, 0, 0);
  win32::SIZE ideal;
  if (kind == "button" && win32::SendMessage(window, win32::BCM_GETIDEALSIZE, 0,
                                             reinterpret_cast<win32::LPARAM>(&ideal))) {
    out_ << " ideal=" << ideal.cx << "x" << ideal.cy;
  }
  win32::HFONT font =
      static_cast<win32::HFONT>(win32::SendMessage(window, win32::WM_GETFONT, 0, 0));
  std::string face;
  int points = 0;
  if (win32::GetFontInfo(font, &face, &points))
    out_ << " font=" << quote(face + " " + std::to_string(points));
  out_ << "\n";
}

}  // namespace fingerhost
