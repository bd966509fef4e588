// The seam over the real Windows API (built with mingw-w64, run under Wine).
// windows.h comes first: the other platform headers build on it.
#include <windows.h>
//
#include <commctrl.h>
#include <oleauto.h>
#include <prsht.h>
// The seam's names, not the macros that pick the A or W entry.
#undef CreateSemaphore
#undef OpenSemaphore
#undef LookupPrivilegeValue

#include <cstdint>
#include <string>
#include <type_traits>

#include "conformance/seam.h"

namespace seam {
namespace {

// UTF-8 is converted to UTF-16 in two passes: the first call only measures, and the second fills a
// string of exactly that size. Empty text returns early, so no call is ever made with a zero
// length.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// This reverses Wide. The length is counted in wide characters, so any terminator inside that
// length is copied into the result.
std::string Narrow(const wchar_t* text, std::size_t length) {
  if (length == 0) return {};
  int size =
      WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), narrow.data(), size, nullptr,
                      nullptr);
  return narrow;
}

// The seam passes keys and kernel objects as opaque Handle values. These casts turn them back into
// the types the API expects.
HKEY Key(Handle key) { return reinterpret_cast<HKEY>(key); }
HANDLE Kernel(Handle handle) { return reinterpret_cast<HANDLE>(handle); }

// These are the three value types whose data is converted between UTF-8 and UTF-16. Every other
// type is passed through as raw bytes.
bool IsText(Dword type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

}  // namespace

// The test key is deleted so each run starts with no key. The common control classes are
// registered before RunPropertySheet builds a sheet.
void SetUp() {
  RegDeleteTreeW(HKEY_CURRENT_USER, Wide(kTestKey).c_str());
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
}

void TearDown() { RegDeleteTreeW(HKEY_CURRENT_USER, Wide(kTestKey).c_str()); }

const char* Target() { return "wine"; }

bool RunsOnWine() {
  // Wine is recognised by ntdll exporting wine_get_version.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

Dword LastError() { return GetLastError(); }
void SetLastError(Dword code) { ::SetLastError(code); }

namespace {

// Constants are numbers, or handles for the special windows.
template <class T>
std::int32_t ValueOf(T value) {
  // Pointer constants, such as handles for special windows, go through intptr_t and are cut to 32
  // bits. Numbers go through uint32_t, so an unsigned value such as 0x80000000 becomes
  // -2147483648.
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(value));
  } else {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
}

}  // namespace

// Each CONSTANT line in constants.def expands into one entry holding its name as text and its
// value. The area argument is unused here.
std::vector<Constant> Constants() {
  return {
#define CONSTANT(area, name, value) {#name, ValueOf(name)},
#include "conformance/constants.def"
#undef CONSTANT
  };
}

Handle CurrentUser() { return reinterpret_cast<Handle>(HKEY_CURRENT_USER); }

// The key and the optional disposition are written only when the create succeeds.
Long CreateKey(Handle parent, const std::string& path, Dword access, Handle* key,
               Dword* disposition) {
  HKEY created = nullptr;
  DWORD how = 0;
  LONG rc = RegCreateKeyExW(Key(parent), Wide(path).c_str(), 0, nullptr, 0, access, nullptr,
                            &created, &how);
  if (rc == ERROR_SUCCESS) {
    *key = reinterpret_cast<Handle>(created);
    if (disposition != nullptr) *disposition = how;
  }
  return rc;
}

Long OpenKey(Handle parent, const std::string& path, Dword access, Handle* key) {
  HKEY opened = nullptr;
  LONG rc = RegOpenKeyExW(Key(parent), Wide(path).c_str(), 0, access, &opened);
  if (rc == ERROR_SUCCESS) *key = reinterpret_cast<Handle>(opened);
  return rc;
}

Long CloseKey(Handle key) { return RegCloseKey(Key(key)); }

// Text is stored as UTF-16, and its size is given in bytes without the appended '#'. For example,
// "ab" becomes L"ab#" with a size of 4. Any other type stores the string's bytes unchanged.
Long SetValue(Handle key, const std::string& name, Dword type, const std::string& data) {
  if (IsText(type)) {
    // The system stores a terminator it finds right after the given characters as well, so the
    // buffer goes on with another character: exactly what is given is written.
    std::wstring text = Wide(data) + L'#';
    return RegSetValueExW(Key(key), Wide(name).c_str(), 0, type,
                          reinterpret_cast<const BYTE*>(text.data()),
                          static_cast<DWORD>((text.size() - 1) * sizeof(wchar_t)));
  }
  return RegSetValueExW(Key(key), Wide(name).c_str(), 0, type,
                        reinterpret_cast<const BYTE*>(data.data()),
                        static_cast<DWORD>(data.size()));
}

// The first query only measures the value, and the second reads it into a buffer of that size. The
// size is then re-applied, since the second call reports the bytes actually written. Either call's
// failure code is returned unchanged.
Long QueryValue(Handle key, const std::string& name, Dword* type, std::string* data) {
  std::wstring wideName = Wide(name);
  DWORD valueType = 0;
  DWORD size = 0;
  LONG rc = RegQueryValueExW(Key(key), wideName.c_str(), nullptr, &valueType, nullptr, &size);
  if (rc != ERROR_SUCCESS) return rc;
  std::string bytes(size, '\0');
  rc = RegQueryValueExW(Key(key), wideName.c_str(), nullptr, &valueType,
                        reinterpret_cast<BYTE*>(bytes.data()), &size);
  if (rc != ERROR_SUCCESS) return rc;
  bytes.resize(size);
  if (type != nullptr) *type = valueType;
  // Text is decoded as bytes.size() / 2 wide characters, so a terminator stored with the value
  // appears in the result.
  if (data != nullptr) {
    *data = IsText(valueType)
                ? Narrow(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2)
                : bytes;
  }
  return rc;
}

Long DeleteValue(Handle key, const std::string& name) {
  return RegDeleteValueW(Key(key), Wide(name).c_str());
}

Long DeleteTree(Handle parent, const std::string& path) {
  return RegDeleteTreeW(Key(parent), Wide(path).c_str());
}

Long EnumKey(Handle key, Dword index, std::string* name) {
  // The name buffer holds 256 wide characters, and length goes in as that capacity. On success,
  // length comes back as the name's length.
  wchar_t buffer[256];
  DWORD length = 256;
  LONG rc = RegEnumKeyExW(Key(key), index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
  if (rc == ERROR_SUCCESS) *name = Narrow(buffer, length);
  return rc;
}

Long EnumValue(Handle key, Dword index, std::string* name, Dword* type) {
  // Value names get a 16384-character buffer, handled the same way as in EnumKey.
  wchar_t buffer[16384];
  DWORD length = 16384;
  DWORD valueType = 0;
  LONG rc = RegEnumValueW(Key(key), index, buffer, &length, nullptr, &valueType, nullptr, nullptr);
  if (rc == ERROR_SUCCESS) {
    *name = Narrow(buffer, length);
    if (type != nullptr) *type = valueType;
  }
  return rc;
}

// A null handle means failure. When a semaphore of that name already exists, its handle is
// returned and the last error is kAlreadyExists, whatever counts were asked for.
Handle CreateSemaphore(Long initial, Long maximum, const std::string& name) {
  return reinterpret_cast<Handle>(CreateSemaphoreW(nullptr, initial, maximum, Wide(name).c_str()));
}

Handle OpenSemaphore(const std::string& name) {
  // The handle is opened with full access and is not inherited.
  return reinterpret_cast<Handle>(OpenSemaphoreW(SEMAPHORE_ALL_ACCESS, FALSE, Wide(name).c_str()));
}

Dword WaitForSingleObject(Handle handle, Dword milliseconds) {
  return ::WaitForSingleObject(Kernel(handle), milliseconds);
}

// The previous count goes through a local and is copied out only on success, so a failed release
// leaves the caller's value untouched.
bool ReleaseSemaphore(Handle handle, Long count, Long* previous) {
  LONG before = 0;
  BOOL ok = ::ReleaseSemaphore(Kernel(handle), count, previous != nullptr ? &before : nullptr);
  if (ok && previous != nullptr) *previous = before;
  return ok != FALSE;
}

bool CloseHandle(Handle handle) { return ::CloseHandle(Kernel(handle)) != FALSE; }

std::string SystemMessage(Dword code) {
  wchar_t* buffer = nullptr;
  // The message is fetched in US English into a buffer the system allocates. FormatMessage's own
  // error is captured and restored after LocalFree, so the caller sees that error rather than
  // whatever the free leaves behind.
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length == 0 ? std::string() : Narrow(buffer, length);
  DWORD error = GetLastError();
  if (buffer != nullptr) LocalFree(buffer);
  ::SetLastError(error);
  return text;
}

Handle CurrentProcess() { return reinterpret_cast<Handle>(GetCurrentProcess()); }

bool OpenProcessToken(Handle process, Dword access, Handle* token) {
  HANDLE opened = nullptr;
  // The token is written only when the open succeeds.
  if (!::OpenProcessToken(Kernel(process), access, &opened)) return false;
  *token = reinterpret_cast<Handle>(opened);
  return true;
}

bool LookupPrivilegeValue(const std::string& name, Luid* luid) {
  LUID found{};
  // A null system name looks the privilege up on the local machine.
  if (!LookupPrivilegeValueW(nullptr, Wide(name).c_str(), &found)) return false;
  luid->low = found.LowPart;
  luid->high = found.HighPart;
  return true;
}

// Exactly one privilege is set, and its previous state is not asked for. A true result means only
// that the call ran: a privilege the token lacks still returns true, with kNotAllAssigned as the
// last error.
bool AdjustTokenPrivilege(Handle token, const Luid& luid, Dword attributes) {
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Luid.LowPart = luid.low;
  privileges.Privileges[0].Luid.HighPart = luid.high;
  privileges.Privileges[0].Attributes = attributes;
  return AdjustTokenPrivileges(Kernel(token), FALSE, &privileges, 0, nullptr, nullptr) != FALSE;
}

// The buffer holds two DWORDs, and the caller's size is passed through unchanged so a short size
// can be tested. On success, the first DWORD is the elevation flag.
bool GetTokenElevation(Handle token, Dword size, Dword* elevated) {
  DWORD buffer[2] = {};
  DWORD returned = 0;
  if (!GetTokenInformation(Kernel(token), TokenElevation, buffer, size, &returned)) return false;
  *elevated = buffer[0];
  return true;
}

namespace {

// The page template: DLGTEMPLATE, then no menu, the default class, no title, and the font.
struct PageTemplate {
  // The dialog template is laid out in memory: a zero menu, class and title follow it, and because
  // of DS_SETFONT the point size and face name come next. The face array fits "MS Shell Dlg" plus
  // its terminator.
  DLGTEMPLATE dialog;
  WORD menu, windowClass, title;
  WORD pointSize;
  wchar_t face[13];
};

// These globals are shared between RunPropertySheet and the callbacks it causes. They are valid
// only while one sheet is running.
SheetRun* running = nullptr;
HWND runningSheet = nullptr;
WPARAM buttonToPress = 0;

void CALLBACK PressButton(HWND, UINT, UINT_PTR timer, DWORD) {
  // The timer has no window and is known only by its id. Killing it first makes it fire once.
  KillTimer(nullptr, timer);
  PostMessageW(runningSheet, PSM_PRESSBUTTON, buttonToPress, 0);
}

INT_PTR CALLBACK PageProcedure(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    running->pageEvents.push_back(kInitDialog);
    // Mapping 4 by 8 dialog units gives, in pixels, the width and height of one average character,
    // which are the dialog base units.
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    running->baseX = units.right;
    running->baseY = units.bottom;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const auto code = static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->code);
    running->pageEvents.push_back(code);
    // Every notification code is recorded. On the first PSN_SETACTIVE the page's parent is taken
    // as the sheet, and the 10 ms timer is started; runningSheet being set keeps this from
    // happening twice.
    if (code == static_cast<int>(PSN_SETACTIVE) && runningSheet == nullptr) {
      // Pressed from the sheet's own loop once it runs, as a person would.
      runningSheet = GetParent(dialog);
      SetTimer(nullptr, 0, 10, PressButton);
    }
    // A result of 0 gives each notification its default answer, for example allowing the page to
    // be left on PSN_KILLACTIVE.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// The globals are set before PropertySheetW because the callbacks run inside that modal call. The
// call returns once the timer's button press closes the sheet.
SheetRun RunPropertySheet(bool pressOk) {
  SheetRun run;
  running = &run;
  runningSheet = nullptr;
  buttonToPress = pressOk ? PSBTN_OK : PSBTN_CANCEL;
  // The page template is static, so it outlives the modal call; the page record points into it
  // through pResource.
  static PageTemplate page{};
  page.dialog.style = WS_CHILD | WS_DISABLED | WS_CAPTION | DS_SETFONT;
  page.dialog.cx = 235;
  page.dialog.cy = 156;
  page.pointSize = 8;
  lstrcpyW(page.face, L"MS Shell Dlg");
  PROPSHEETPAGEW record{};
  record.dwSize = sizeof record;
  record.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
  record.pResource = &page.dialog;
  record.pfnDlgProc = PageProcedure;
  record.pszTitle = L"General";
  HPROPSHEETPAGE handle = CreatePropertySheetPageW(&record);
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_NOAPPLYNOW;
  header.pszCaption = L"Sheet";
  header.nPages = 1;
  header.phpage = &handle;
  // The sheet's return value is stored in run.result, and running is cleared so no callback can
  // reach the local run afterwards.
  run.result = PropertySheetW(&header);
  running = nullptr;
  return run;
}

namespace {

bool ToVariant(const Variant& in, VARIANT* out) {
  VariantInit(out);
  // vt is copied straight from the Vt value, so each Vt enumerator must equal its VT_ code. The
  // BSTR allocated for String is freed by VariantClear in ChangeType.
  out->vt = static_cast<VARTYPE>(in.type);
  switch (in.type) {
    case Vt::Empty:
    case Vt::Null:
      return true;
    case Vt::Long:
      out->lVal = in.number;
      return true;
    case Vt::Bool:
      out->boolVal = in.number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      return true;
    case Vt::Double:
      out->dblVal = in.real;
      return true;
    case Vt::Date:
      out->date = in.real;
      return true;
    case Vt::String: {
      std::wstring wide = Wide(in.text);
      out->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
      return true;
    }
  }
  return false;
}

Variant FromVariant(const VARIANT& in) {
  Variant out;
  out.type = static_cast<Vt>(in.vt);
  switch (in.vt) {
    case VT_I4:
      out.number = in.lVal;
      break;
    case VT_BOOL:
      // Any non-zero boolVal maps to -1, matching the Boolean helper in the tests.
      out.number = in.boolVal != 0 ? -1 : 0;
      break;
    case VT_R8:
      out.real = in.dblVal;
      break;
    case VT_DATE:
      out.real = in.date;
      break;
    case VT_BSTR:
      out.text = Narrow(in.bstrVal, SysStringLen(in.bstrVal));
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

Long ChangeType(const Variant& in, Vt to, Variant* out) {
  VARIANT source;
  VARIANT result;
  ToVariant(in, &source);
  VariantInit(&result);
  // The fixed US English locale decides the decimal point and number formats. VARIANT_ALPHABOOL
  // makes booleans convert to and from the words True and False. The output is written only on
  // success, and both VARIANTs are cleared afterwards to free any BSTR.
  HRESULT hr = VariantChangeTypeEx(&result, &source, MAKELCID(0x0409, SORT_DEFAULT),
                                   VARIANT_ALPHABOOL, static_cast<VARTYPE>(to));
  if (SUCCEEDED(hr)) *out = FromVariant(result);
  VariantClear(&source);
  VariantClear(&result);
  return hr;
}

bool SerialToDate(double serial, DateParts* parts) {
  SYSTEMTIME time{};
  // A serial outside the range VariantTimeToSystemTime accepts returns false, and parts is left
  // untouched.
  if (!VariantTimeToSystemTime(serial, &time)) return false;
  parts->year = time.wYear;
  parts->month = time.wMonth;
  parts->day = time.wDay;
  return true;
}

bool DateToSerial(const DateParts& parts, double* serial) {
  // Only year, month and day are set, with the time fields left at zero, so the serial is always
  // that day's midnight.
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(parts.year);
  time.wMonth = static_cast<WORD>(parts.month);
  time.wDay = static_cast<WORD>(parts.day);
  return SystemTimeToVariantTime(&time, serial) != FALSE;
}

}  // namespace seam
