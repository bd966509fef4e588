#pragma once
// Loading libraries at run time. "Kernel32.dll" names the stand-in library that exports the
// kernel entries a module looks up by name; other names are file paths or bare file names.
#include <string>

#include "win32/kernel.h"

namespace win32 {

struct ModuleTag;
using HMODULE = ModuleTag*;
using FARPROC = void (*)();

inline constexpr DWORD LOAD_WITH_ALTERED_SEARCH_PATH = 0x00000008;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;

// nullptr with last error ERROR_MOD_NOT_FOUND when the library cannot be loaded.
HMODULE LoadLibraryEx(const std::string& name, DWORD flags);
BOOL FreeLibrary(HMODULE module);
// nullptr with last error ERROR_PROC_NOT_FOUND when the entry is missing.
FARPROC GetProcAddress(HMODULE module, const char* name);

// Full path of the library (or program) that holds `address`; empty when unknown.
std::string GetModuleFileNameOf(const void* address);
BOOL FileExists(const std::string& path);

// Path separator of module file names on this platform.
inline constexpr char kPathSeparator = '/';

}  // namespace win32
