// finger-host's commands for the open sheet and the machine state it depends on: elevation,
// system version and the help service.
#include <iomanip>
#include <sstream>

#include "arguments.h"
#include "finger_host.h"
#include "hostscript/script.h"
#include "infzr2/framework.h"
#include "infzr2/text.h"
#include "win32/prsht.h"
#include "win32/token.h"
#include "win32/window.h"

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

// The literal word "unreadable" passes no value, leaving the elevation unknown; anything else is
// parsed as a number against the bound 1.
void FingerHost::Elevated(const Args& args) {
  if (args[1] == "unreadable") {
    win32::SetProcessElevation(std::nullopt);
  } else {
    win32::SetProcessElevation(ParseNumber(args[1], 1, "elevation flag"));
  }
}

void FingerHost::OsVersion(const Args& args) {
  win32::DWORD major = ParseNumber(args[1], 0xFFFF, "major version");
  // With only the major version given (three words are needed for a platform), the platform is set
  // to VER_PLATFORM_WIN32_NT.
  win32::DWORD platform =
      args.size() == 3 ? ParseNumber(args[2], 0xFFFF, "platform id") : win32::VER_PLATFORM_WIN32_NT;
  win32::SetOsMajorVersion(major);
  win32::SetOsPlatformId(platform);
}

void FingerHost::HelpService(const Args& args) {
  if (args[1] == "off") {
    // An empty function removes the viewer, so "off" undoes an earlier "on".
    infzr2::SetBackChannelHelpViewer({});
  } else if (args[1] == "on") {
    // The creating process shows the topic; here it is printed.
    infzr2::SetBackChannelHelpViewer([this](const BaseString& book, const BaseString& topic) {
      out_ << "help book=" << quote(infzr2::ToUtf8(book))
           << " topic=" << quote(infzr2::ToUtf8(topic)) << "\n";
    });
  } else {
    // Only the exact words "on" and "off" are accepted; any other word, in any case, stops the
    // script with this error.
    throw ScriptError("expected on or off: " + args[1]);
  }
}

void FingerHost::Sheet(const Args& args) {
  // Every verb needs an open sheet, so this check comes before the verb is even read.
  win32::HWND sheet = OpenSheet();
  if (sheet == 0) throw ScriptError("no sheet is open");
  const std::string& verb = args[1];
  if (verb == "ok" || verb == "cancel") {
    Expect(args, 2, 2, "sheet ok|cancel");
    // As a person clicks it: the button tells the sheet.
    win32::HWND button = win32::GetDlgItem(sheet, verb == "ok" ? win32::IDOK : win32::IDCANCEL);
    // PostMessage only queues the click, so the command returns before the sheet has acted on it;
    // what the click did shows up in later commands.
    win32::PostMessage(button, win32::BM_CLICK, 0, 0);
  } else if (verb == "elevate") {
    // 999 is the id this host looks for on the elevation button; a button that exists but is
    // hidden is treated as absent.
    win32::HWND button = win32::GetDlgItem(sheet, 999);
    if (button == 0 || !win32::IsWindowVisible(button))
      throw ScriptError("the sheet has no elevation button");
    win32::PostMessage(button, win32::BM_CLICK, 0, 0);
  } else if (verb == "help") {
    // F1 in the sheet: help goes up from the focused page to the sheet.
    auto page =
        static_cast<win32::HWND>(win32::SendMessage(sheet, win32::PSM_GETCURRENTPAGEHWND, 0, 0));
    // Without a current page, the help request goes to the sheet itself.
    win32::PostMessage(page != 0 ? page : sheet, win32::WM_HELP, 0, 0);
  } else if (verb == "page") {
    Expect(args, 3, 3, "sheet page N");
    auto count =
        static_cast<std::uint32_t>(win32::SendMessage(sheet, win32::PSM_GETPAGECOUNT, 0, 0));
    std::uint32_t index = ParseNumber(args[2], 0xFFFF, "page");
    // The index counts from 0, so with 3 pages "sheet page 3" fails and "sheet page 2" selects the
    // last one.
    if (index >= count) throw ScriptError("no page " + args[2]);
    win32::PostMessage(sheet, win32::PSM_SETCURSEL, index, 0);
  } else {
    throw ScriptError("unknown sheet command: " + verb);
  }
}

void FingerHost::Click(const Args& args) {
  win32::HWND sheet = OpenSheet();
  if (sheet == 0) throw ScriptError("no sheet is open");
  int id = static_cast<int>(ParseNumber(args[1], 0xFFFF, "control id"));
  auto page =
      static_cast<win32::HWND>(win32::SendMessage(sheet, win32::PSM_GETCURRENTPAGEHWND, 0, 0));
  // Only the current page is searched; a control that belongs to the sheet itself, such as its OK
  // button, is not found here.
  win32::HWND control = win32::GetDlgItem(page, id);
  if (control == 0) throw ScriptError("no control " + args[1] + " on the current page");
  // A click on a disabled or hidden control is refused, because a person could not make that click
  // either.
  if (!win32::IsWindowEnabled(control) || !win32::IsWindowVisible(control)) {
    throw ScriptError("control " + args[1] + " is disabled or invisible");
  }
  win32::PostMessage(control, win32::BM_CLICK, 0, 0);
}

void FingerHost::Show(const Args& args) {
  win32::HWND sheet = OpenSheet();
  if (sheet == 0) throw ScriptError("no sheet is open");
  if (args.size() == 2) {
    // One control: the sheet's own, else the current page's.
    int id = static_cast<int>(ParseNumber(args[1], 0xFFFFFFFFu, "control id"));
    auto current =
        static_cast<win32::HWND>(win32::SendMessage(sheet, win32::PSM_GETCURRENTPAGEHWND, 0, 0));
    // The sheet is searched before the current page, so an id used in both places resolves to the
    // sheet's control.
    for (win32::HWND owner : {sheet, current}) {
      win32::HWND control = owner != 0 ? win32::GetDlgItem(owner, id) : 0;
      // A match with the dialog class is a page and not a control, so the search moves on to the
      // current page.
      if (control != 0 && win32::GetClassName(control) != "#32770") {
        PrintWindow(control, owner, "");
        return;
      }
    }
    throw ScriptError("no control " + args[1] + " in the sheet or on the current page");
  }
  win32::RECT rect;
  win32::GetWindowRect(sheet, &rect);
  // The sheet's rectangle is printed in screen coordinates and "visible=0" appears only when the
  // sheet is hidden, so a visible sheet adds nothing to the line.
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
  // Titles are asked for by index, so this list follows the sheet's page order, not the order of
  // its child windows.
  for (std::size_t i = 0; i < count; ++i) {
    std::string title;
    win32::SendMessage(sheet, win32::PSM_GETPAGETITLE, i, reinterpret_cast<win32::LPARAM>(&title));
    out_ << "  page" << i << " page text=" << quote(title) << "\n";
  }
  for (win32::HWND child : win32::GetChildren(sheet)) {
    // Pages are left out here; only the current page's children are listed, below with a deeper
    // indent.
    if (win32::GetClassName(child) != "#32770") PrintWindow(child, sheet, "  ");
  }
  if (current != 0) {
    out_ << "  current page text=" << quote(win32::GetWindowText(current))
         << " background=" << Background(current) << "\n";
    for (win32::HWND child : win32::GetChildren(current)) PrintWindow(child, current, "    ");
  }
}

void FingerHost::PrintWindow(win32::HWND window, win32::HWND relativeTo,
                             const std::string& indent) {
  win32::RECT rect;
  win32::GetWindowRect(window, &rect);
  win32::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  // The screen rectangle is mapped into relativeTo's client coordinates, so positions read
  // relative to the sheet or the page.
  win32::MapWindowPoints(0, relativeTo, corners, 2);
  std::string kind = Kind(window);
  int id = win32::GetDlgCtrlID(window);
  // Dialog ids are kept in 16 bits, so a control given -1 reads back as 0xFFFF and is printed as
  // -1 again.
  out_ << indent << (id == 0xFFFF ? -1 : id) << " " << kind
       << " text=" << quote(win32::GetWindowText(window)) << " rect=" << corners[0].x << ","
       << corners[0].y << "," << corners[1].x << "," << corners[1].y
       << " enabled=" << (win32::IsWindowEnabled(window) ? 1 : 0)
       << " visible=" << (win32::IsWindowVisible(window) ? 1 : 0);
  if (kind == "checkbox")
    out_ << " checked=" << win32::SendMessage(window, win32::BM_GETCHECK, 0, 0);
  win32::SIZE ideal;
  // The ideal size is printed only for plain buttons and only when the message reports success, so
  // `ideal` is read only after it has been filled.
  if (kind == "button" && win32::SendMessage(window, win32::BCM_GETIDEALSIZE, 0,
                                             reinterpret_cast<win32::LPARAM>(&ideal))) {
    out_ << " ideal=" << ideal.cx << "x" << ideal.cy;
  }
  win32::HFONT font =
      static_cast<win32::HFONT>(win32::SendMessage(window, win32::WM_GETFONT, 0, 0));
  std::string face;
  int points = 0;
  // The font is printed only when GetFontInfo can read it, as the face name and point size joined
  // by a space.
  if (win32::GetFontInfo(font, &face, &points))
    out_ << " font=" << quote(face + " " + std::to_string(points));
  out_ << "\n";
}

}  // namespace fingerhost
