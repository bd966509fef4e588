#pragma once
// Registry stand-in: hives of keys holding typed values, kept in files under a root folder so that
// tests are hermetic and several processes of one run (a host and its elevated server) share it.
// Names are UTF-8 and compared case-insensitively (ASCII), as the real registry does.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace win32 {

using LONG = std::int32_t;
using DWORD = std::uint32_t;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_UNSUPPORTED_TYPE = 1630;
inline constexpr LONG ERROR_BADDB = 1009;        // a hive file that cannot be read back
inline constexpr LONG ERROR_KEY_DELETED = 1018;  // the key behind an open handle is gone

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WRITE = 0x20006;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

struct RegKey;
using HKEY = RegKey*;

// The predefined roots; never closed.
extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_USERS;

// Folder that holds the hive files. Defaults to $OPTDESK_REGISTRY_ROOT, else a folder of the
// process's own under the system temporary folder. Never the real machine's settings.
void RegSetRoot(const std::filesystem::path& root);
std::filesystem::path RegGetRoot();

inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// `disposition`, when given, says whether the key was made or was there already.
LONG RegCreateKeyEx(HKEY parent, const std::string& subkey, DWORD access, HKEY* result,
                    DWORD* disposition = nullptr);
LONG RegOpenKeyEx(HKEY parent, const std::string& subkey, DWORD access, HKEY* result);
LONG RegCloseKey(HKEY key);

// Raw value access. Text values (REG_SZ, REG_EXPAND_SZ) hold UTF-8 bytes without a terminator;
// REG_DWORD holds 4 little-endian bytes, REG_QWORD 8, when written by the typed setters; the raw
// setter stores whatever size it is given, as the platform does.
LONG RegQueryValueEx(HKEY key, const std::string& name, DWORD* type,
                     std::vector<std::uint8_t>* data);
LONG RegSetValueEx(HKEY key, const std::string& name, DWORD type, const void* data,
                   std::size_t size);
LONG RegDeleteValue(HKEY key, const std::string& name);
// Deletes subkey and everything below it.
LONG RegDeleteTree(HKEY parent, const std::string& subkey);
LONG RegEnumKeyEx(HKEY key, DWORD index, std::string* name);
LONG RegEnumValue(HKEY key, DWORD index, std::string* name, DWORD* type);

// Typed conveniences: ERROR_UNSUPPORTED_TYPE when the stored value has another type.
LONG RegGetString(HKEY key, const std::string& subkey, const std::string& name, std::string* out);
LONG RegGetDword(HKEY key, const std::string& subkey, const std::string& name, DWORD* out);
LONG RegSetString(HKEY key, const std::string& subkey, const std::string& name,
                  const std::string& value);
LONG RegSetDword(HKEY key, const std::string& subkey, const std::string& name, DWORD value);

// Hears every value written successfully: hive ("HKEY_CURRENT_USER"...), key path, name, type
// and data. One observer per process; an empty function removes it.
using RegWriteObserver =
    std::function<void(const std::string& hive, const std::string& path, const std::string& name,
                       DWORD type, const std::vector<std::uint8_t>& data)>;
void RegSetWriteObserver(RegWriteObserver observer);

// Stands in for an access-control list that grants only read access to a key: once set, opening
// or creating it with write access answers ERROR_ACCESS_DENIED, as do changes through handles
// opened earlier, new subkeys and deleting it. The key must exist.
LONG RegSetKeyReadOnly(HKEY parent, const std::string& subkey, bool readOnly);

}  // namespace win32
