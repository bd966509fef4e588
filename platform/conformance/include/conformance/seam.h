#pragma once
// The platform calls as the libraries and hosts use them, behind one interface with two
// implementations: the project's stand-ins (standin/seam.cpp) and the real Windows API
// (windows/seam.cpp, built with mingw-w64 and run under Wine). The suite's cases see only this
// header, so each assertion holds for both. Texts are UTF-8; handles are opaque numbers (0: none).
#include <cstdint>
#include <string>
#include <vector>

namespace seam {

using Dword = std::uint32_t;
using Long = std::int32_t;
using Handle = std::uintptr_t;

// Readies the platform for the suite (a registry of its own for the stand-ins, a clean test key
// for the real one) and removes what the suite left behind.
void SetUp();
void TearDown();
// "standin" or "wine": the name of the summary line.
const char* Target();
// Whether the real API is Wine's, whose message texts are its own (everything else the suite
// checks is the same on Windows).
bool RunsOnWine();

Dword LastError();
void SetLastError(Dword code);

// Error codes and constants the cases name (the platform's own values).
inline constexpr Long kSuccess = 0;
inline constexpr Long kFileNotFound = 2;
inline constexpr Long kAccessDenied = 5;
inline constexpr Long kInvalidHandle = 6;
inline constexpr Long kInvalidParameter = 87;
inline constexpr Long kInsufficientBuffer = 122;
inline constexpr Long kInvalidName = 123;
inline constexpr Long kAlreadyExists = 183;
inline constexpr Long kNoMoreItems = 259;
inline constexpr Long kTooManyPosts = 298;
inline constexpr Long kMessageNotFound = 317;  // ERROR_MR_MID_NOT_FOUND
inline constexpr Long kKeyDeleted = 1018;
inline constexpr Long kNotAllAssigned = 1300;
inline constexpr Long kNoSuchPrivilege = 1313;
inline constexpr Long kDatatypeMismatch = 1629;
inline constexpr Long kUnsupportedType = 1630;

// ---- constants --------------------------------------------------------------------------------
struct Constant {
  const char* name;
  std::int32_t value;  // as the 32-bit word it is on the platform
};
// The constants of conformance/constants.def as this platform's headers define them, in its order.
std::vector<Constant> Constants();

// ---- registry ---------------------------------------------------------------------------------
inline constexpr Dword kRegNone = 0;
inline constexpr Dword kRegSz = 1;
inline constexpr Dword kRegExpandSz = 2;
inline constexpr Dword kRegBinary = 3;
inline constexpr Dword kRegDword = 4;
inline constexpr Dword kRegMultiSz = 7;
inline constexpr Dword kRegQword = 11;
inline constexpr Dword kKeyRead = 0x20019;
inline constexpr Dword kKeyWrite = 0x20006;
inline constexpr Dword kKeyAllAccess = 0xF003F;
inline constexpr Dword kCreatedNewKey = 1;
inline constexpr Dword kOpenedExistingKey = 2;

// The key below HKEY_CURRENT_USER that the suite may change; SetUp empties it.
inline constexpr const char* kTestKey = "Software\\OptdeskConformance";
Handle CurrentUser();
Long CreateKey(Handle parent, const std::string& path, Dword access, Handle* key,
               Dword* disposition);
Long OpenKey(Handle parent, const std::string& path, Dword access, Handle* key);
Long CloseKey(Handle key);
// Text types carry their characters (a terminator only when written with one); others bytes.
Long SetValue(Handle key, const std::string& name, Dword type, const std::string& data);
Long QueryValue(Handle key, const std::string& name, Dword* type, std::string* data);
Long DeleteValue(Handle key, const std::string& name);
Long DeleteTree(Handle parent, const std::string& path);
Long EnumKey(Handle key, Dword index, std::string* name);
Long EnumValue(Handle key, Dword index, std::string* name, Dword* type);

// ---- named semaphores -------------------------------------------------------------------------
inline constexpr Dword kWaitObject0 = 0;
inline constexpr Dword kWaitTimeout = 258;
inline constexpr Dword kWaitFailed = 0xFFFFFFFF;

Handle CreateSemaphore(Long initial, Long maximum, const std::string& name);
Handle OpenSemaphore(const std::string& name);
Dword WaitForSingleObject(Handle handle, Dword milliseconds);
bool ReleaseSemaphore(Handle handle, Long count, Long* previous);
bool CloseHandle(Handle handle);

// ---- system message texts ---------------------------------------------------------------------
// FormatMessage from the system table, no inserts: the text as the system has it (with its line
// break); empty, with the last error, for a code it has no text for.
std::string SystemMessage(Dword code);

// ---- tokens and privileges --------------------------------------------------------------------
inline constexpr Dword kTokenAdjustPrivileges = 0x0020;
inline constexpr Dword kTokenQuery = 0x0008;
inline constexpr Dword kPrivilegeEnabled = 0x00000002;

struct Luid {
  Dword low = 0;
  Long high = 0;
};
Handle CurrentProcess();
bool OpenProcessToken(Handle process, Dword access, Handle* token);
bool LookupPrivilegeValue(const std::string& name, Luid* luid);
// AdjustTokenPrivileges with one privilege and no previous state.
bool AdjustTokenPrivilege(Handle token, const Luid& luid, Dword attributes);
bool GetTokenElevation(Handle token, Dword size, Dword* elevated);

// ---- property sheets --------------------------------------------------------------------------
inline constexpr int kInitDialog = 1000;  // stands for WM_INITDIALOG among the notifications
struct SheetRun {
  std::vector<int> pageEvents;  // WM_INITDIALOG and the WM_NOTIFY codes the page hears, in order
  long long result = -2;        // what PropertySheet answers
  int baseX = 0, baseY = 0;     // the page's dialog units of 4 by 8 in pixels
};
// Runs a modal sheet of one page (an in-memory template in "MS Shell Dlg" 8, no Apply button)
// and presses OK, or Cancel, once the page is active.
SheetRun RunPropertySheet(bool pressOk);

// ---- automation conversions -------------------------------------------------------------------
// The variant types the runtime converts between (their VARTYPE numbers).
enum class Vt { Empty = 0, Null = 1, Long = 3, Double = 5, Date = 7, String = 8, Bool = 11 };
struct Variant {
  Vt type = Vt::Empty;
  std::int32_t number = 0;  // Long; Bool as 0 or -1
  double real = 0;          // Double, Date
  std::string text;         // String
};
inline constexpr Long kDispTypeMismatch = static_cast<Long>(0x80020005);
inline constexpr Long kDispOverflow = static_cast<Long>(0x8002000A);

// VariantChangeType in the English (United States) locale with names for booleans, as the
// runtime's CStr, CLng, CDbl, CBool and CDate convert; answers the HRESULT.
Long ChangeType(const Variant& in, Vt to, Variant* out);
struct DateParts {
  int year = 0, month = 0, day = 0;
};
// Date serial (days since 1899-12-30, the fraction the time of day) to its calendar day and back.
bool SerialToDate(double serial, DateParts* parts);
bool DateToSerial(const DateParts& parts, double* serial);

}  // namespace seam
