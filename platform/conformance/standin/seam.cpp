// The seam over the project's stand-ins: platform/win32 and the automation runtime's variant.
#include "conformance/seam.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "com/error.h"
#include "com/variant.h"
#include "win32/error_text.h"
#include "win32/message_box.h"
#include "win32/prsht.h"
#include "win32/registry.h"
#include "win32/sync.h"
#include "win32/token.h"

namespace seam {
namespace {

// The directory handed to win32::RegSetRoot. SetUp names it after the process id, so runs in
// different processes use different directories, and TearDown removes it.
std::filesystem::path registryRoot;

// Handles cross the seam as uintptr_t integers. These casts turn them back into the win32 pointer
// types, and the reverse casts below turn results into Handle without changing the value.
win32::HKEY Key(Handle key) { return reinterpret_cast<win32::HKEY>(key); }
win32::HANDLE Kernel(Handle handle) { return reinterpret_cast<win32::HANDLE>(handle); }

}  // namespace

void SetUp() {
  // The error_code overloads report a missing temp directory or a failed removal in ec instead of
  // throwing.
  std::error_code ec;
  registryRoot = std::filesystem::temp_directory_path(ec) /
                 ("optdesk-conformance-" + std::to_string(win32::GetCurrentProcessId()));
  // Removes anything left by an earlier run with the same process id, so the registry starts
  // empty. remove_all on a path that does not exist is not an error.
  std::filesystem::remove_all(registryRoot, ec);
  win32::RegSetRoot(registryRoot);
}

void TearDown() {
  std::error_code ec;
  std::filesystem::remove_all(registryRoot, ec);
}

const char* Target() { return "standin"; }
bool RunsOnWine() { return false; }

Dword LastError() { return win32::GetLastError(); }
void SetLastError(Dword code) { win32::SetLastError(code); }

// Each CONSTANT line of constants.def becomes one entry, in the def's order, with the value of the
// win32 layer's own declaration of that name. The def's value column is not used here.
std::vector<Constant> Constants() {
  return {
#define CONSTANT(area, name, value) {#name, static_cast<std::int32_t>(win32::name)},
#include "conformance/constants.def"
#undef CONSTANT
  };
}

Handle CurrentUser() { return reinterpret_cast<Handle>(win32::HKEY_CURRENT_USER); }

Long CreateKey(Handle parent, const std::string& path, Dword access, Handle* key,
               Dword* disposition) {
  win32::HKEY created = nullptr;
  Long rc = win32::RegCreateKeyEx(Key(parent), path, access, &created, disposition);
  // *key is written only on success, so a failed call leaves the caller's handle as it was.
  if (rc == win32::ERROR_SUCCESS) *key = reinterpret_cast<Handle>(created);
  return rc;
}

Long OpenKey(Handle parent, const std::string& path, Dword access, Handle* key) {
  win32::HKEY opened = nullptr;
  Long rc = win32::RegOpenKeyEx(Key(parent), path, access, &opened);
  if (rc == win32::ERROR_SUCCESS) *key = reinterpret_cast<Handle>(opened);
  return rc;
}

Long CloseKey(Handle key) { return win32::RegCloseKey(Key(key)); }

Long SetValue(Handle key, const std::string& name, Dword type, const std::string& data) {
  // Exactly data.size() bytes are written, so a text value carries a terminator only when the
  // string holds one, e.g. "C:\\Suite" stores 8 bytes.
  return win32::RegSetValueEx(Key(key), name, type, data.data(), data.size());
}

Long QueryValue(Handle key, const std::string& name, Dword* type, std::string* data) {
  std::vector<std::uint8_t> bytes;
  Long rc = win32::RegQueryValueEx(Key(key), name, type, &bytes);
  // data may be null when only the type is wanted. Bytes are copied as they are, with nothing
  // added or removed.
  if (rc == win32::ERROR_SUCCESS && data != nullptr) data->assign(bytes.begin(), bytes.end());
  return rc;
}

Long DeleteValue(Handle key, const std::string& name) {
  return win32::RegDeleteValue(Key(key), name);
}

Long DeleteTree(Handle parent, const std::string& path) {
  return win32::RegDeleteTree(Key(parent), path);
}

Long EnumKey(Handle key, Dword index, std::string* name) {
  return win32::RegEnumKeyEx(Key(key), index, name);
}

Long EnumValue(Handle key, Dword index, std::string* name, Dword* type) {
  return win32::RegEnumValue(Key(key), index, name, type);
}

Handle CreateSemaphore(Long initial, Long maximum, const std::string& name) {
  return reinterpret_cast<Handle>(win32::CreateSemaphore(nullptr, initial, maximum, name));
}

Handle OpenSemaphore(const std::string& name) {
  // Opens with full access and a handle that child processes do not inherit.
  return reinterpret_cast<Handle>(
      win32::OpenSemaphore(win32::SEMAPHORE_ALL_ACCESS, win32::FALSE, name));
}

Dword WaitForSingleObject(Handle handle, Dword milliseconds) {
  return win32::WaitForSingleObject(Kernel(handle), milliseconds);
}

bool ReleaseSemaphore(Handle handle, Long count, Long* previous) {
  // The win32 BOOL is compared with FALSE, so any nonzero result becomes true.
  return win32::ReleaseSemaphore(Kernel(handle), count, previous) != win32::FALSE;
}

bool CloseHandle(Handle handle) { return win32::CloseHandle(Kernel(handle)) != win32::FALSE; }

std::string SystemMessage(Dword code) {
  std::string text;
  // The return value is not read. The answer is whatever FormatMessage wrote into text, which
  // stays empty if nothing was written.
  win32::FormatMessage(win32::FORMAT_MESSAGE_FROM_SYSTEM | win32::FORMAT_MESSAGE_IGNORE_INSERTS,
                       code, &text);
  return text;
}

Handle CurrentProcess() { return reinterpret_cast<Handle>(win32::GetCurrentProcess()); }

bool OpenProcessToken(Handle process, Dword access, Handle* token) {
  // *token is written only when the token opened.
  win32::HANDLE opened = nullptr;
  if (!win32::OpenProcessToken(Kernel(process), access, &opened)) return false;
  *token = reinterpret_cast<Handle>(opened);
  return true;
}

bool LookupPrivilegeValue(const std::string& name, Luid* luid) {
  win32::LUID found;
  // A null system name looks the privilege up on the local machine.
  if (!win32::LookupPrivilegeValue(nullptr, name, &found)) return false;
  luid->low = found.LowPart;
  luid->high = found.HighPart;
  return true;
}

bool AdjustTokenPrivilege(Handle token, const Luid& luid, Dword attributes) {
  win32::TOKEN_PRIVILEGES privileges;
  privileges.PrivilegeCount = 1;
  // Exactly one privilege entry is sent. Buffer length 0 and null pointers ask for no previous
  // state back.
  privileges.Privileges[0].Luid = {luid.low, luid.high};
  privileges.Privileges[0].Attributes = attributes;
  return win32::AdjustTokenPrivileges(Kernel(token), win32::FALSE, &privileges, 0, nullptr,
                                      nullptr) != win32::FALSE;
}

bool GetTokenElevation(Handle token, Dword size, Dword* elevated) {
  win32::DWORD buffer[2] = {};
  win32::DWORD returned = 0;
  // The caller's size is passed through as the buffer length, so GetTokenInformation judges that
  // size. Only the first DWORD is read back.
  if (!win32::GetTokenInformation(Kernel(token), win32::TokenElevation, buffer, size, &returned))
    return false;
  *elevated = buffer[0];
  return true;
}

SheetRun RunPropertySheet(bool pressOk) {
  SheetRun run;
  win32::DLGTEMPLATE page;
  // DS_SETFONT makes the template's font and point size decide the page's dialog units.
  // PSP_DLGINDIRECT below points the page at this in-memory template.
  page.style = win32::WS_CHILD | win32::WS_DISABLED | win32::WS_CAPTION | win32::DS_SETFONT;
  page.cx = 235;
  page.cy = 156;
  page.font = "MS Shell Dlg";
  page.pointSize = 8;
  win32::PROPSHEETPAGE record;
  record.dwFlags = win32::PSP_DLGINDIRECT | win32::PSP_USETITLE;
  record.pResource = &page;
  record.pszTitle = "General";
  // The procedure captures run by reference, so events land in the SheetRun returned below.
  // PropertySheet is modal and returns before run is returned.
  record.pfnDlgProc = [&run](win32::HWND dialog, win32::UINT message, win32::WPARAM,
                             win32::LPARAM lParam) -> win32::INT_PTR {
    if (message == win32::WM_INITDIALOG) {
      run.pageEvents.push_back(kInitDialog);
      // A 4 by 8 dialog-unit rectangle maps to the pixels of one horizontal and one vertical base
      // unit, e.g. 6 and 13 in the property sheet test's Windows expectations.
      win32::RECT units{0, 0, 4, 8};
      win32::MapDialogRect(&units);
      run.baseX = units.right;
      run.baseY = units.bottom;
      return win32::TRUE;
    }
    if (message == win32::WM_NOTIFY) {
      // For WM_NOTIFY, lParam points at an NMHDR whose code is the notification. It is recorded in
      // the order the page hears it.
      run.pageEvents.push_back(reinterpret_cast<const win32::NMHDR*>(lParam)->code);
      // A message result of 0 lets the page be left on PSN_KILLACTIVE, allows the cancel on
      // PSN_QUERYCANCEL and reports no error on PSN_APPLY. Returning TRUE says the result was set.
      win32::SetWindowLongPtr(dialog, win32::DWL_MSGRESULT, 0);
      return win32::TRUE;
    }
    return win32::FALSE;
  };
  win32::PROPSHEETHEADER header;
  header.dwSize = win32::PROPSHEETHEADER_V1_SIZE;
  header.dwFlags = win32::PSH_NOAPPLYNOW;
  header.pszCaption = "Sheet";
  header.phpage = {win32::CreatePropertySheetPage(record)};
  // The person in front of the sheet presses the one button once and has nothing more to do.
  bool pressed = false;
  // On its first call the hook posts one button press to the active sheet and answers true. Every
  // later call answers false, so the button is pressed once.
  win32::SetIdleHook([&pressed, pressOk] {
    if (pressed) return false;
    pressed = true;
    win32::PostMessage(win32::ActiveModalSheet(), win32::PSM_PRESSBUTTON,
                       pressOk ? win32::PSBTN_OK : win32::PSBTN_CANCEL, 0);
    return true;
  });
  run.result = win32::PropertySheet(header);
  // The hook is cleared after the sheet returns, because it captures pressed and pressOk from this
  // frame.
  win32::SetIdleHook({});
  return run;
}

namespace {

// Bool becomes true for any nonzero number, so both -1 and 1 read as true. The return after the
// switch is reached only for a Vt value outside the enumerators.
com::Variant ToVariant(const Variant& in) {
  switch (in.type) {
    case Vt::Empty:
      return {};
    case Vt::Null:
      return com::Variant::Null();
    case Vt::Long:
      return com::Variant(static_cast<int>(in.number));
    case Vt::Bool:
      return com::Variant(in.number != 0);
    case Vt::Double:
      return com::Variant(in.real);
    case Vt::Date:
      return com::Variant::Date(in.real);
    case Vt::String:
      return com::Variant(in.text);
  }
  return {};
}

// The runtime raises its own error numbers where the platform answers an HRESULT: 6 (overflow)
// for DISP_E_OVERFLOW, 13 (type mismatch) and 94 (invalid use of Null) for DISP_E_TYPEMISMATCH.
Long HresultOf(const com::ComError& error) {
  // Every number except 6, e.g. 13 or 94, becomes DISP_E_TYPEMISMATCH.
  return error.number() == 6 ? kDispOverflow : kDispTypeMismatch;
}

}  // namespace

// Each conversion throws com::ComError on failure. result is built locally and copied to *out only
// once the conversion succeeded, so a failed call leaves *out untouched. Asking for Empty or Null
// answers a type mismatch without converting.
Long ChangeType(const Variant& in, Vt to, Variant* out) {
  const com::Variant value = ToVariant(in);
  try {
    Variant result;
    result.type = to;
    switch (to) {
      case Vt::Long:
        result.number = value.ToLong();
        break;
      case Vt::Bool:
        // Booleans cross the seam as 0 or -1.
        result.number = value.ToBool() ? -1 : 0;
        break;
      case Vt::Double:
        result.real = value.ToDouble();
        break;
      case Vt::Date:
        result.real = value.DateSerial();
        break;
      case Vt::String:
        result.text = value.ToString();
        break;
      case Vt::Empty:
      case Vt::Null:
        return kDispTypeMismatch;
    }
    *out = result;
    return 0;
  } catch (const com::ComError& error) {
    return HresultOf(error);
  }
}

bool SerialToDate(double serial, DateParts* parts) {
  // com::DateParts fills the three fields and reports no failure, so this answers true for every
  // serial.
  com::DateParts(serial, &parts->year, &parts->month, &parts->day);
  return true;
}

bool DateToSerial(const DateParts& parts, double* serial) {
  *serial = com::Variant::FromDate(parts.year, parts.month, parts.day).DateSerial();
  return true;
}

}  // namespace seam
