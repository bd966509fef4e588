/*
 * Emulates the registry API over hive files kept below a root folder. Each handle points to a
 * RegKey that names a hive file, a path of key names below that hive's root, and the access the
 * handle was opened with. Every call first turns a handle into a copy of that state through
 * Resolve, then runs a read or write callback on the hive's HiveFile, where keys are found by
 * path. The four predefined roots are static RegKeys that are never freed, and their paths may not
 * exist in the hive yet: reads see them as empty keys and writes create them. Live handles sit in
 * openKeys, guarded by stateMutex together with the root folder, which RegGetRoot fills on first
 * use.
 */
#include "win32/registry.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

#include "annotated_mutex.h"
#include "hive_file.h"

namespace win32 {

// State behind every HKEY. Handles compare by address, so the predefined roots are file-scope
// objects and all other handles are heap copies made by NewHandle.
struct RegKey {
  std::string hive;               // file name of the hive
  std::vector<std::string> path;  // parts below the hive's root
  // Each call checks these rights against KEY_* masks. A new handle takes the access requested
  // when it was opened or created, not its parent's.
  DWORD access = KEY_ALL_ACCESS;
  // NewHandle clears this, so only the four root objects below carry it.
  bool predefined = false;  // a root that exists even before anything was written below it
};

namespace {

using detail::Hive;
using detail::HiveFile;
using detail::HiveKey;

// Any of these bits in a requested access counts as a wish to write, which a read-only key refuses
// at open or create time.
constexpr DWORD kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x10000 /* DELETE */ |
                               0x40000 /* WRITE_DAC */ | 0x80000 /* WRITE_OWNER */;

// The classes root is a view of the machine's classes key, as on the real system.
RegKey classesRoot{"HKEY_LOCAL_MACHINE", {"SOFTWARE", "Classes"}, KEY_ALL_ACCESS, true};
// These roots start at their hive file's root, and each hive name becomes a file of its own
// through FileOf.
RegKey currentUser{"HKEY_CURRENT_USER", {}, KEY_ALL_ACCESS, true};
RegKey localMachine{"HKEY_LOCAL_MACHINE", {}, KEY_ALL_ACCESS, true};
RegKey users{"HKEY_USERS", {}, KEY_ALL_ACCESS, true};

// Guards the root folder and the set of live handles; the write observer has its own mutex further
// down.
optdesk::Mutex stateMutex;
std::optional<std::filesystem::path> rootFolder GUARDED_BY(stateMutex);
// Holds handles made by NewHandle and not yet closed. Resolve and RegCloseKey use it to refuse
// pointers that are stale or were never handed out.
std::set<const RegKey*> openKeys GUARDED_BY(stateMutex);

// The roots are matched by address; they are never in openKeys and are never deleted.
bool IsPredefined(HKEY key) {
  return key == &classesRoot || key == &currentUser || key == &localMachine || key == &users;
}

// The key of a handle for reading; a predefined root not written yet reads as an empty key.
const HiveKey* Locate(const Hive& hive, const RegKey& key) {
  const HiveKey* found = hive.Find(key.path);
  if (found != nullptr || !key.predefined) return found;
  // One shared, immutable empty key stands in for every root that has not been written yet.
  static const HiveKey empty;
  return &empty;
}

// The key of a handle for writing; a predefined root is made on demand.
HiveKey* LocateOrCreate(Hive& hive, const RegKey& key) {
  HiveKey* found = hive.Find(key.path);
  if (found != nullptr || !key.predefined) return found;
  found = &hive.Root();
  for (const std::string& part : key.path) {
    // Walks down from the hive's root, creating each missing part. operator[] default-constructs a
    // nameless child, which is then named; an existing child keeps its name.
    HiveKey& child = found->children[part];
    if (child.name.empty()) child.name = part;
    found = &child;
  }
  return found;
}

// A non-empty OPTDESK_REGISTRY_ROOT wins. Otherwise the root is a per-process folder in the temp
// directory, e.g. optdesk-registry-1234 for pid 1234, with /tmp used when no temp directory can be
// found.
std::filesystem::path DefaultRoot() {
  if (const char* env = std::getenv("OPTDESK_REGISTRY_ROOT"); env != nullptr && *env != '\0') {
    return env;
  }
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  return temp / ("optdesk-registry-" + std::to_string(::getpid()));
}

// A copy of the handle's state, taken under the lock so that a concurrent close cannot race.
std::optional<RegKey> Resolve(HKEY key) {
  if (key == nullptr) return std::nullopt;
  // Roots are copied without taking the lock, since they are never added to or removed from
  // openKeys.
  if (IsPredefined(key)) return *key;
  optdesk::Lock lock(stateMutex);
  // A pointer not in openKeys, such as one already closed, is refused before it is dereferenced.
  if (openKeys.count(key) == 0) return std::nullopt;
  return *key;
}

// The root folder is read at each call, so RegSetRoot also affects handles that are already open.
HiveFile FileOf(const RegKey& key) { return HiveFile(RegGetRoot(), key.hive); }

HKEY NewHandle(RegKey key) {
  // Cleared so that the new handle's key must really exist; a key deleted later then reports
  // ERROR_KEY_DELETED instead of being made again.
  key.predefined = false;
  auto* handle = new RegKey(std::move(key));
  optdesk::Lock lock(stateMutex);
  openKeys.insert(handle);
  return handle;
}

// Adds the parts of `subkey`; false for a malformed path or one deeper than a key may lie.
bool Append(std::vector<std::string>& path, const std::string& subkey) {
  auto parts = detail::SplitKeyPath(subkey);
  if (!parts || path.size() + parts->size() > detail::kMaxKeyDepth) return false;
  path.insert(path.end(), parts->begin(), parts->end());
  return true;
}

// True if the key or any key below it is read-only. RegDeleteTree uses this so a locked key cannot
// be removed along with an ancestor.
bool AnyReadOnly(const HiveKey& key) {
  if (key.readOnly) return true;
  for (const auto& [name, child] : key.children) {
    if (AnyReadOnly(child)) return true;
  }
  return false;
}

// Shared path of the read calls: resolve the handle, require every bit of `needed`, then run
// `read` on the located key inside the hive's read callback. A key removed since the handle was
// opened gives ERROR_KEY_DELETED.
LONG ReadKey(HKEY handle, DWORD needed, const std::function<LONG(const HiveKey&)>& read) {
  std::optional<RegKey> key = Resolve(handle);
  if (!key) return ERROR_INVALID_HANDLE;
  if ((key->access & needed) != needed) return ERROR_ACCESS_DENIED;
  return FileOf(*key).Read([&](const Hive& hive) {
    const HiveKey* found = Locate(hive, *key);
    return found == nullptr ? ERROR_KEY_DELETED : read(*found);
  });
}

// Shared path of value writes. It needs KEY_SET_VALUE, makes a predefined root on demand, and
// refuses a read-only key.
LONG ChangeValues(HKEY handle, const std::function<LONG(HiveKey&)>& change) {
  std::optional<RegKey> key = Resolve(handle);
  if (!key) return ERROR_INVALID_HANDLE;
  if ((key->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  return FileOf(*key).Write([&](Hive& hive, bool& changed) {
    HiveKey* found = LocateOrCreate(hive, *key);
    if (found == nullptr) return ERROR_KEY_DELETED;
    if (found->readOnly) return ERROR_ACCESS_DENIED;
    LONG rc = change(*found);
    // Only a successful change sets `changed`, the flag the callback reports back to
    // HiveFile::Write.
    changed = rc == ERROR_SUCCESS;
    return rc;
  });
}

// Strips every trailing NUL, so the bytes 'a','b',0,0 give "ab"; NULs inside the text stay.
std::string Text(const std::vector<std::uint8_t>& data) {
  std::string text(data.begin(), data.end());
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

const HKEY HKEY_CLASSES_ROOT = &classesRoot;
const HKEY HKEY_CURRENT_USER = &currentUser;
const HKEY HKEY_LOCAL_MACHINE = &localMachine;
const HKEY HKEY_USERS = &users;

void RegSetRoot(const std::filesystem::path& root) {
  optdesk::Lock lock(stateMutex);
  rootFolder = root;
}

std::filesystem::path RegGetRoot() {
  optdesk::Lock lock(stateMutex);
  // The root is fixed on first use unless RegSetRoot ran earlier.
  if (!rootFolder) rootFolder = DefaultRoot();
  return *rootFolder;
}

LONG RegCreateKeyEx(HKEY parent, const std::string& subkey, DWORD access, HKEY* result,
                    DWORD* disposition) {
  std::optional<RegKey> key = Resolve(parent);
  if (!key) return ERROR_INVALID_HANDLE;
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  auto parts = detail::SplitKeyPath(subkey);
  // The depth limit counts the parent's parts too: a parent two deep plus a three-part subkey is
  // five.
  if (!parts || key->path.size() + parts->size() > detail::kMaxKeyDepth)
    return ERROR_INVALID_PARAMETER;
  // Creating a missing part needs KEY_CREATE_SUB_KEY on the parent handle; walking through parts
  // that already exist does not.
  bool parentMayCreate = (key->access & KEY_CREATE_SUB_KEY) != 0;
  bool made = false;
  LONG rc = FileOf(*key).Write([&](Hive& hive, bool& changed) {
    HiveKey* current = hive.Find(key->path);
    if (current == nullptr) {
      // Only a predefined root may be missing here; for any other handle a missing key means it
      // was deleted.
      if (!key->predefined) return ERROR_KEY_DELETED;
      current = LocateOrCreate(hive, *key);
      changed = true;
    }
    for (const std::string& part : *parts) {
      auto it = current->children.find(part);
      if (it == current->children.end()) {
        // A read-only key may not gain children, but existing children below it can still be
        // walked through.
        if (current->readOnly || !parentMayCreate) return ERROR_ACCESS_DENIED;
        it = current->children.emplace(part, HiveKey{part, false, {}, {}}).first;
        changed = true;
        made = true;
      }
      current = &it->second;
    }
    // The final key, new or existing, refuses any write access if it is read-only.
    return (current->readOnly && (access & kWriteAccess) != 0) ? ERROR_ACCESS_DENIED
                                                               : ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  // The new handle's path is the parent's path plus the subkey parts, and it gets the requested
  // access rather than the parent's.
  key->path.insert(key->path.end(), parts->begin(), parts->end());
  key->access = access;
  *result = NewHandle(std::move(*key));
  // `made` is true if any part along the path was created, not only the last one.
  if (disposition != nullptr) *disposition = made ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// Unlike create, opening needs no rights on the parent handle and creates nothing; a missing key
// is ERROR_FILE_NOT_FOUND.
LONG RegOpenKeyEx(HKEY parent, const std::string& subkey, DWORD access, HKEY* result) {
  std::optional<RegKey> key = Resolve(parent);
  if (!key) return ERROR_INVALID_HANDLE;
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  if (!Append(key->path, subkey)) return ERROR_INVALID_PARAMETER;
  LONG rc = FileOf(*key).Read([&](const Hive& hive) {
    const HiveKey* found = hive.Find(key->path);
    if (found == nullptr) return ERROR_FILE_NOT_FOUND;
    return (found->readOnly && (access & kWriteAccess) != 0) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
  });
  if (rc != ERROR_SUCCESS) return rc;
  key->access = access;
  *result = NewHandle(std::move(*key));
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  // Closing a predefined root succeeds and frees nothing.
  if (IsPredefined(key)) return ERROR_SUCCESS;
  {
    optdesk::Lock lock(stateMutex);
    // Erasing under the lock makes a second close of the same handle fail. The delete runs after
    // unlocking, once no Resolve can find the handle.
    if (key == nullptr || openKeys.erase(key) == 0) return ERROR_INVALID_HANDLE;
  }
  delete key;
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, const std::string& name, DWORD* type,
                     std::vector<std::uint8_t>* data) {
  return ReadKey(key, KEY_QUERY_VALUE, [&](const HiveKey& found) {
    const detail::HiveValue* value = found.FindValue(name);
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    if (type != nullptr) *type = value->type;
    // The value's bytes are copied out whole; there is no caller buffer size to exceed.
    if (data != nullptr) *data = value->data;
    return ERROR_SUCCESS;
  });
}

namespace {
optdesk::Mutex observerMutex;
// Called after each successful RegSetValueEx. A copy is taken under observerMutex, so the callback
// runs with no lock held.
RegWriteObserver writeObserver GUARDED_BY(observerMutex);
}  // namespace

void RegSetWriteObserver(RegWriteObserver observer) {
  optdesk::Lock lock(observerMutex);
  writeObserver = std::move(observer);
}

LONG RegSetValueEx(HKEY key, const std::string& name, DWORD type, const void* data,
                   std::size_t size) {
  // The platform stores a number of any size as given; its readers check the size.
  if ((data == nullptr && size != 0) || !detail::ValidValueName(name)) {
    return ERROR_INVALID_PARAMETER;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The bytes are copied before the write, so the observer receives the same data that was stored.
  std::vector<std::uint8_t> copy(bytes, bytes + size);
  LONG rc = ChangeValues(key, [&](HiveKey& found) {
    found.SetValue(name, type, copy);
    return ERROR_SUCCESS;
  });
  RegWriteObserver observer;
  {
    optdesk::Lock lock(observerMutex);
    observer = writeObserver;
  }
  // The handle is resolved again only for the observer; if it was closed in between, no
  // notification is sent.
  std::optional<RegKey> written = rc == ERROR_SUCCESS && observer ? Resolve(key) : std::nullopt;
  if (written) {
    std::string path;
    // Parts are joined with backslashes, e.g. {"SOFTWARE","Classes"} becomes SOFTWARE\Classes.
    for (const std::string& part : written->path) path += (path.empty() ? "" : "\\") + part;
    observer(written->hive, path, name, type, copy);
  }
  return rc;
}

LONG RegDeleteValue(HKEY key, const std::string& name) {
  return ChangeValues(key, [&](HiveKey& found) {
    return found.EraseValue(name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegDeleteTree(HKEY parent, const std::string& subkey) {
  std::optional<RegKey> key = Resolve(parent);
  if (!key) return ERROR_INVALID_HANDLE;
  auto parts = detail::SplitKeyPath(subkey);
  // An empty subkey is refused, so a handle cannot delete its own key.
  if (!parts || parts->empty() || key->path.size() + parts->size() > detail::kMaxKeyDepth) {
    return ERROR_INVALID_PARAMETER;
  }
  // Deleting needs KEY_CREATE_SUB_KEY on the handle rather than any delete right.
  if ((key->access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
  // Splits the target into the key that owns it and the leaf name to erase from that key's
  // children.
  std::string leaf = parts->back();
  parts->pop_back();
  std::vector<std::string> owner = key->path;
  owner.insert(owner.end(), parts->begin(), parts->end());
  return FileOf(*key).Write([&](Hive& hive, bool& changed) {
    HiveKey* found = hive.Find(owner);
    if (found == nullptr) return ERROR_FILE_NOT_FOUND;
    auto it = found->children.find(leaf);
    if (it == found->children.end()) return ERROR_FILE_NOT_FOUND;
    // A read-only owner, or any read-only key in the subtree, blocks the whole delete, and nothing
    // is removed.
    if (found->readOnly || AnyReadOnly(it->second)) return ERROR_ACCESS_DENIED;
    found->children.erase(it);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, std::string* name) {
  if (name == nullptr) return ERROR_INVALID_PARAMETER;
  return ReadKey(key, KEY_ENUMERATE_SUB_KEYS, [&](const HiveKey& found) {
    // Children are kept in a map, so index n is the nth entry in map order and each call walks n
    // steps.
    if (index >= found.children.size()) return ERROR_NO_MORE_ITEMS;
    *name = std::next(found.children.begin(), index)->second.name;
    return ERROR_SUCCESS;
  });
}

LONG RegEnumValue(HKEY key, DWORD index, std::string* name, DWORD* type) {
  if (name == nullptr) return ERROR_INVALID_PARAMETER;
  return ReadKey(key, KEY_QUERY_VALUE, [&](const HiveKey& found) {
    // Values are indexed in stored order; only the name and type are returned.
    if (index >= found.values.size()) return ERROR_NO_MORE_ITEMS;
    *name = found.values[index].name;
    if (type != nullptr) *type = found.values[index].type;
    return ERROR_SUCCESS;
  });
}

namespace {

// Reads one value of `subkey` (empty: the key itself) and checks its type.
LONG GetTyped(HKEY key, const std::string& subkey, const std::string& name, DWORD wanted,
              std::vector<std::uint8_t>* data) {
  HKEY opened = nullptr;
  // Opens with KEY_READ and closes the handle again whatever the query returns.
  LONG rc = RegOpenKeyEx(key, subkey, KEY_READ, &opened);
  if (rc != ERROR_SUCCESS) return rc;
  DWORD type = REG_NONE;
  rc = RegQueryValueEx(opened, name, &type, data);
  RegCloseKey(opened);
  // A value of another type gives ERROR_UNSUPPORTED_TYPE, even though its bytes were already
  // copied into `data`.
  if (rc == ERROR_SUCCESS && type != wanted) return ERROR_UNSUPPORTED_TYPE;
  return rc;
}

LONG SetTyped(HKEY key, const std::string& subkey, const std::string& name, DWORD type,
              const void* data, std::size_t size) {
  HKEY created = nullptr;
  // Creates any missing keys on the way, so setting a value under a new subkey builds the whole
  // path.
  LONG rc = RegCreateKeyEx(key, subkey, KEY_WRITE, &created);
  if (rc != ERROR_SUCCESS) return rc;
  rc = RegSetValueEx(created, name, type, data, size);
  RegCloseKey(created);
  return rc;
}

}  // namespace

LONG RegGetString(HKEY key, const std::string& subkey, const std::string& name, std::string* out) {
  if (out == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<std::uint8_t> data;
  // RegSetString stores no terminating NUL, and Text also accepts data that has one.
  LONG rc = GetTyped(key, subkey, name, REG_SZ, &data);
  if (rc == ERROR_SUCCESS) *out = Text(data);
  return rc;
}

LONG RegGetDword(HKEY key, const std::string& subkey, const std::string& name, DWORD* out) {
  if (out == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<std::uint8_t> data;
  LONG rc = GetTyped(key, subkey, name, REG_DWORD, &data);
  if (rc != ERROR_SUCCESS) return rc;
  // Read low byte first: the bytes 0x78,0x56,0x34,0x12 become 0x12345678. Any size other than four
  // is ERROR_BADDB.
  if (data.size() != 4) return ERROR_BADDB;
  *out = DWORD{data[0]} | DWORD{data[1]} << 8 | DWORD{data[2]} << 16 | DWORD{data[3]} << 24;
  return ERROR_SUCCESS;
}

LONG RegSetString(HKEY key, const std::string& subkey, const std::string& name,
                  const std::string& value) {
  return SetTyped(key, subkey, name, REG_SZ, value.data(), value.size());
}

LONG RegSetDword(HKEY key, const std::string& subkey, const std::string& name, DWORD value) {
  // Stored low byte first, the order RegGetDword reads back.
  const std::uint8_t bytes[4] = {
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  return SetTyped(key, subkey, name, REG_DWORD, bytes, sizeof bytes);
}

// Sets or clears the read-only mark of an existing key. It checks no access bits on the handle and
// ignores the mark it is changing, so it can unlock a key.
LONG RegSetKeyReadOnly(HKEY parent, const std::string& subkey, bool readOnly) {
  std::optional<RegKey> key = Resolve(parent);
  if (!key) return ERROR_INVALID_HANDLE;
  if (!Append(key->path, subkey)) return ERROR_INVALID_PARAMETER;
  return FileOf(*key).Write([&](Hive& hive, bool& changed) {
    HiveKey* found = hive.Find(key->path);
    if (found == nullptr) return ERROR_FILE_NOT_FOUND;
    // Marks the hive changed only when the flag actually flips.
    changed = found->readOnly != readOnly;
    found->readOnly = readOnly;
    return ERROR_SUCCESS;
  });
}

}  // namespace win32
