/*
 * Writes and removes the HKEY_CLASSES_ROOT entries that let a class be created by ProgID and let
 * its type library be found. RegisterClass links ProgID and CLSID both ways; when given, it also
 * adds the in-process server path with its threading model and the type library link.
 * RegisterTypeLib records the library file per version and locale and points each interface at the
 * automation proxy. Each registration stops at the first failed write and returns SELFREG_E_CLASS,
 * leaving earlier writes in place. Unregistration removes only entries that still match this
 * build.
 */
#include "com/registration.h"

#include <cstdio>

#include "win32/registry.h"

namespace com {
namespace {

using namespace win32;

// Proxy of dispatch-based interfaces, as automation registers them.
constexpr const char* kOleAutomationProxy = "{00020424-0000-0000-C000-000000000046}";

bool Set(const std::string& subkey, const std::string& name, const std::string& value) {
  return RegSetString(HKEY_CLASSES_ROOT, subkey, name, value) == ERROR_SUCCESS;
}

bool Delete(const std::string& subkey) {
  LONG rc = RegDeleteTree(HKEY_CLASSES_ROOT, subkey);
  // A key that is already gone counts as removed, so unregistering twice still succeeds.
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

std::string Get(const std::string& subkey, const std::string& name) {
  std::string value;
  // Any failure, including a missing key or value, reads as an empty string.
  return RegGetString(HKEY_CLASSES_ROOT, subkey, name, &value) == ERROR_SUCCESS ? value
                                                                                : std::string();
}

bool HasSubkeys(const std::string& subkey) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subkey, KEY_READ, &key) != ERROR_SUCCESS) return false;
  std::string name;
  // Only the first subkey is requested; finding it means the key is not empty.
  bool any = RegEnumKeyEx(key, 0, &name) == ERROR_SUCCESS;
  RegCloseKey(key);
  return any;
}

std::string Hex(unsigned v) {
  char buf[16];
  // Locale IDs are written in lowercase hex without padding: 1033 becomes "409" and 0 becomes "0".
  std::snprintf(buf, sizeof buf, "%x", v);
  return buf;
}

}  // namespace

HRESULT RegisterClass(const ClassRegistration& reg) {
  const std::string clsid = reg.clsid.ToString();
  const std::string key = "CLSID\\" + clsid;
  // The && chain stops at the first failed write, so later keys are not attempted.
  bool ok = Set(reg.progid, "", reg.description) && Set(reg.progid + "\\CLSID", "", clsid) &&
            Set(key, "", reg.progid) && Set(key + "\\ProgID", "", reg.progid) &&
            Set(key + "\\Programmable", "", "");
  if (ok && !reg.server.empty()) {
    ok = Set(key + "\\InprocServer32", "", reg.server.string()) &&
         Set(key + "\\InprocServer32", "ThreadingModel", reg.threading_model);
  }
  if (ok && !reg.version.empty()) {
    // The type library link and VERSION are written only when a version is given; an empty version
    // leaves both out.
    ok = Set(key + "\\TypeLib", "", reg.typelib.ToString()) &&
         Set(key + "\\VERSION", "", reg.version);
  }
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterClass(const ClassRegistration& reg) {
  const std::string key = "CLSID\\" + reg.clsid.ToString();
  // Another build of the class may have registered over this one since: its entries stay.
  if (!reg.server.empty()) {
    const std::string server = Get(key + "\\InprocServer32", "");
    // A missing server value does not stop removal. A different path returns S_OK without deleting
    // either the CLSID key or the ProgID key.
    if (!server.empty() && server != reg.server.string()) return S_OK;
  }
  bool ok = Delete(key);
  // Delete is called before ok is tested, so the ProgID is removed even when removing the CLSID
  // key failed.
  ok = Delete(reg.progid) && ok;
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT RegisterTypeLib(const TypeLibRegistration& reg) {
  const std::string libid = reg.libid.ToString();
  const std::string key = "TypeLib\\" + libid + "\\" + reg.version;
  bool ok = Set(key, "", reg.name) && Set(key + "\\FLAGS", "", "0") &&
            Set(key + "\\" + Hex(reg.lcid) + "\\win32", "", reg.file.string()) &&
            Set(key + "\\HELPDIR", "", reg.file.parent_path().string());
  for (const auto& itf : reg.interfaces) {
    const std::string ikey = "Interface\\" + itf.iid.ToString();
    // Once ok is false, the rest of the loop writes nothing, because ok is tested first.
    ok = ok && Set(ikey, "", itf.name) &&
         Set(ikey + "\\ProxyStubClsid32", "", kOleAutomationProxy) &&
         Set(ikey + "\\TypeLib", "", libid) && Set(ikey + "\\TypeLib", "Version", reg.version);
  }
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterTypeLib(const TypeLibRegistration& reg) {
  // Only this version: an interface now described by another version of the library, and the
  // library's other versions, belong to another build.
  bool ok = true;
  for (const auto& itf : reg.interfaces) {
    const std::string ikey = "Interface\\" + itf.iid.ToString();
    const std::string version = Get(ikey + "\\TypeLib", "Version");
    // An interface with no recorded version is deleted too; one recorded under another version is
    // left in place.
    if (version.empty() || version == reg.version) ok = Delete(ikey) && ok;
  }
  const std::string lib = "TypeLib\\" + reg.libid.ToString();
  ok = Delete(lib + "\\" + reg.version) && ok;
  // The library's root key is removed only when no other version remains under it.
  if (!HasSubkeys(lib)) ok = Delete(lib) && ok;
  return ok ? S_OK : SELFREG_E_CLASS;
}

}  // namespace com
