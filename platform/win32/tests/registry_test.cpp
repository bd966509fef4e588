// The file-backed registry: keys, typed values, read-only keys, damaged hives, and sharing it with
// other processes and threads.
#include "win32/registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "registry_fixture.h"

namespace win32 {
namespace {

using RegistryTest = test::RegistryFixture;

// Opening before creating fails. Names compare without regard to case: "software\\TEST" opens the
// key made as "SOFTWARE\\Test".
TEST_F(RegistryTest, CreateOpenAndClose) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Test", KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Test", KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\TEST", KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // A handle closed once is invalid afterwards. Closing a predefined root succeeds and leaves it
  // usable, as the next call shows.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);  // predefined roots stay
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test", KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);  // hives are separate
}

// Paths may not contain an empty component, whether from doubled backslashes or a leading one. A
// null result pointer or a null parent handle is refused.
TEST_F(RegistryTest, RejectsBadArguments) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A\\\\B", KEY_ALL_ACCESS, &key),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "\\A", KEY_ALL_ACCESS, &key),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A", KEY_ALL_ACCESS, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegOpenKeyEx(nullptr, "A", KEY_READ, &key), ERROR_INVALID_HANDLE);
  // An empty subkey path names the key itself, and an empty value name is accepted.
  EXPECT_EQ(RegSetDword(HKEY_CURRENT_USER, "", "", 1), ERROR_SUCCESS);
  // A null data pointer with a nonzero size is refused.
  EXPECT_EQ(RegSetValueEx(HKEY_CURRENT_USER, "x", REG_DWORD, nullptr, 3), ERROR_INVALID_PARAMETER);
  // An empty path would name the whole hive root, so deleting it is refused.
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, ""), ERROR_INVALID_PARAMETER);
}

// Builds a path of count components, each "K" plus the index mod 10. For example, Levels(3) is
// "K0\\K1\\K2". Names repeat after ten levels; only the depth matters here.
std::string Levels(std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += (i == 0 ? "K" : "\\K") + std::to_string(i % 10);
  return path;
}

// Keys lie at most 512 levels below their hive's root, counted from the root even through an open
// key or the classes root (two levels down in the machine's hive).
TEST_F(RegistryTest, KeysLieAtMost512LevelsDeep) {
  // deep sits 500 levels down, so 12 more under it reach 512 from the root and 13 exceed it. The
  // classes root is two levels down, so its limit is 510.
  HKEY deep = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, Levels(500), KEY_ALL_ACCESS, &deep), ERROR_SUCCESS);
  struct Case {
    HKEY parent;
    std::size_t levels;
    LONG create;
  } cases[] = {
      {HKEY_CURRENT_USER, 512, ERROR_SUCCESS},
      {HKEY_CURRENT_USER, 513, ERROR_INVALID_PARAMETER},
      {HKEY_CURRENT_USER, 100000, ERROR_INVALID_PARAMETER},
      {deep, 12, ERROR_SUCCESS},
      {deep, 13, ERROR_INVALID_PARAMETER},
      {HKEY_CLASSES_ROOT, 510, ERROR_SUCCESS},
      {HKEY_CLASSES_ROOT, 511, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels");
    HKEY key = nullptr;
    // Levels(512) under HKEY_CURRENT_USER extends deep's own path, so this create reuses deep's
    // first 500 levels.
    EXPECT_EQ(RegCreateKeyEx(c.parent, Levels(c.levels), KEY_ALL_ACCESS, &key), c.create);
    if (key != nullptr) RegCloseKey(key);
    // A path that is too deep is rejected before any lookup, so open, read-only and delete report
    // ERROR_INVALID_PARAMETER rather than ERROR_FILE_NOT_FOUND. A path just created exists, so
    // they succeed.
    LONG other = c.create == ERROR_SUCCESS ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    EXPECT_EQ(RegOpenKeyEx(c.parent, Levels(c.levels), KEY_READ, &key), other);
    if (other == ERROR_SUCCESS) RegCloseKey(key);
    EXPECT_EQ(RegSetKeyReadOnly(c.parent, Levels(c.levels), false), other);
    // Deleting the created path removes only its last key and what lies below it, so deep itself
    // survives for the later cases.
    EXPECT_EQ(RegDeleteTree(c.parent, Levels(c.levels)), other);
  }
  RegCloseKey(deep);
}

// The hive file is replaced by hand with a header and one key record 513 levels deep. That makes
// the whole hive unreadable, with ERROR_BADDB.
TEST_F(RegistryTest, HiveFileWithAKeyTooDeepIsDamaged) {
  ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "v", 1), ERROR_SUCCESS);
  const std::filesystem::path file = RegGetRoot() / "HKEY_LOCAL_MACHINE.hive";
  std::string path = ":" + Levels(513);
  { std::ofstream(file, std::ios::trunc) << "optdesk-hive 1\nkey 0 " << path << "\n"; }
  DWORD value = 0;
  EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "v", &value), ERROR_BADDB);
  // Cutting the last component leaves 512 levels, the most allowed. The hive loads again but no
  // longer holds SOFTWARE\\X, so the read reports it missing, while the 512-level key opens.
  path.erase(path.rfind('\\'));
  { std::ofstream(file, std::ios::trunc) << "optdesk-hive 1\nkey 0 " << path << "\n"; }
  EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "v", &value), ERROR_FILE_NOT_FOUND);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, Levels(512), KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, TypedValuesAndWrongTypes) {
  // A non-ASCII string must come back unchanged.
  ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\V", "Text", "héllo"), ERROR_SUCCESS);
  ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\V", "Number", 0xDEADBEEF), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\V", KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const std::uint8_t blob[] = {1, 2, 0, 3};
  ASSERT_EQ(RegSetValueEx(key, "Blob", REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);

  std::string text;
  DWORD number = 0;
  // Value names match without regard to case, as "text" and "NUMBER" show.
  EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\V", "text", &text), ERROR_SUCCESS);
  EXPECT_EQ(text, "héllo");
  EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\V", "NUMBER", &number), ERROR_SUCCESS);
  EXPECT_EQ(number, 0xDEADBEEFu);
  DWORD type = 0;
  std::vector<std::uint8_t> data;
  EXPECT_EQ(RegQueryValueEx(key, "Number", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  // A DWORD's raw bytes are little-endian: 0xDEADBEEF reads back as EF BE AD DE.
  EXPECT_EQ(data, (std::vector<std::uint8_t>{0xEF, 0xBE, 0xAD, 0xDE}));
  EXPECT_EQ(RegQueryValueEx(key, "Blob", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  // The blob's embedded zero byte does not cut it short; all four bytes come back.
  EXPECT_EQ(data, (std::vector<std::uint8_t>(blob, blob + 4)));

  struct Case {
    const char* name;
    bool asString;
    LONG expected;
  };
  // Reading a value as the wrong type gives ERROR_UNSUPPORTED_TYPE, and a missing value gives
  // ERROR_FILE_NOT_FOUND. A binary value reads as neither a string nor a number.
  constexpr Case kCases[] = {
      {"Number", true, ERROR_UNSUPPORTED_TYPE}, {"Text", false, ERROR_UNSUPPORTED_TYPE},
      {"Blob", true, ERROR_UNSUPPORTED_TYPE},   {"Blob", false, ERROR_UNSUPPORTED_TYPE},
      {"Missing", true, ERROR_FILE_NOT_FOUND},  {"Missing", false, ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + (c.asString ? " as string" : " as number"));
    // These sentinels show that a failed read leaves both outputs untouched.
    text = "untouched";
    number = 7;
    LONG rc = c.asString ? RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\V", c.name, &text)
                         : RegGetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\V", c.name, &number);
    EXPECT_EQ(rc, c.expected);
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(number, 7u);
  }
  EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\None", "Text", &text),
            ERROR_FILE_NOT_FOUND);

  // Deletion matches the name without regard to case, and a second delete finds nothing.
  EXPECT_EQ(RegDeleteValue(key, "blob"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, "blob"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, EnumeratesKeysSortedAndValuesInOrderSet) {
  for (const char* name : {"b", "C", "a"}) {
    // Setting a value under a missing subkey creates that subkey. So this makes subkeys b, C and a
    // of E, plus values b, C and a on E itself.
    ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, std::string("E\\") + name, "z", 1), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, "E", name, 1), ERROR_SUCCESS);
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "E", KEY_READ, &key), ERROR_SUCCESS);
  std::vector<std::string> keys, values;
  std::string name;
  for (DWORD i = 0; RegEnumKeyEx(key, i, &name) == ERROR_SUCCESS; ++i) keys.push_back(name);
  DWORD type = 0;
  for (DWORD i = 0; RegEnumValue(key, i, &name, &type) == ERROR_SUCCESS; ++i)
    values.push_back(name);
  // Subkeys come back sorted without regard to case; values come back in the order they were first
  // set.
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_EQ(values, (std::vector<std::string>{"b", "C", "a"}));
  // Index 3 is one past the last of the three subkeys.
  EXPECT_EQ(RegEnumKeyEx(key, 3, &name), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, ClassesRootIsTheMachineClassesKey) {
  // Writes through the classes root land under SOFTWARE\\Classes in the machine hive, and a delete
  // through it removes them there too.
  ASSERT_EQ(RegSetString(HKEY_CLASSES_ROOT, "Some.Prog\\CLSID", "", "{1}"), ERROR_SUCCESS);
  std::string text;
  EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Some.Prog\\CLSID", "", &text),
            ERROR_SUCCESS);
  EXPECT_EQ(text, "{1}");
  EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "Some.Prog"), ERROR_SUCCESS);
  EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, "Some.Prog\\CLSID", "", &text), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, HandleOfADeletedKey) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Gone\\Deep", KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Gone"), ERROR_SUCCESS);
  // A handle to a key removed along with its ancestor reports ERROR_KEY_DELETED for both writes
  // and reads.
  EXPECT_EQ(RegSetDword(key, "", "x", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Gone"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// Marking a key read-only also binds handles opened earlier with full access. It refuses opens
// that ask for write access, creating a child even with read access, and deleting any ancestor
// whose tree holds the key.
TEST_F(RegistryTest, ReadOnlyKeyRefusesEveryWrite) {
  ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, "SOFTWARE\\Locked", "v", 1), ERROR_SUCCESS);
  HKEY early = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Locked", KEY_ALL_ACCESS, &early),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetKeyReadOnly(HKEY_CURRENT_USER, "SOFTWARE\\Locked", true), ERROR_SUCCESS);

  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Locked", KEY_ALL_ACCESS, &key),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Locked", KEY_WRITE, &key),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Locked\\Child", KEY_READ, &key),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetDword(early, "", "v", 2), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(early, "v"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetDword(HKEY_CURRENT_USER, "SOFTWARE\\Locked", "v", 2), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "SOFTWARE"), ERROR_ACCESS_DENIED);

  DWORD value = 0;
  // Reads still succeed and see the value from before the lock.
  EXPECT_EQ(RegGetDword(HKEY_CURRENT_USER, "SOFTWARE\\Locked", "v", &value), ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Locked", KEY_READ, &key), ERROR_SUCCESS);
  // A handle opened with KEY_READ cannot write, lock or not.
  EXPECT_EQ(RegSetValueEx(key, "v", REG_DWORD, &value, 4), ERROR_ACCESS_DENIED);  // read handle
  RegCloseKey(key);

  ASSERT_EQ(RegSetKeyReadOnly(HKEY_CURRENT_USER, "SOFTWARE\\Locked", false), ERROR_SUCCESS);
  // Once the flag is cleared, the handle opened before the lock can write again.
  EXPECT_EQ(RegSetDword(early, "", "v", 2), ERROR_SUCCESS);
  RegCloseKey(early);
}

TEST_F(RegistryTest, DamagedHiveIsReportedAndKept) {
  ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "v", 1), ERROR_SUCCESS);
  // Each root's hive is kept in its own file named after the root. Overwriting it with text that
  // lacks the header damages only that hive.
  const std::filesystem::path file = RegGetRoot() / "HKEY_LOCAL_MACHINE.hive";
  ASSERT_TRUE(std::filesystem::exists(file));
  { std::ofstream(file, std::ios::trunc) << "garbage\n"; }
  DWORD value = 0;
  EXPECT_EQ(RegGetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "v", &value), ERROR_BADDB);
  // Writes are refused too, rather than replacing the damaged file, which stays byte for byte as
  // it was.
  EXPECT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "v", 2), ERROR_BADDB);
  std::ifstream in(file);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "garbage\n");
  // Other hives are not affected.
  EXPECT_EQ(RegSetDword(HKEY_CURRENT_USER, "SOFTWARE\\X", "v", 2), ERROR_SUCCESS);
}

// Each process writes its own values under one key at the same time; without locking and a reload
// before every change, one process would write back a stale copy and lose the other's values.
TEST_F(RegistryTest, TwoProcessesLoseNothing) {
  // Each of the two processes writes 150 values, through the handle opened before the fork.
  constexpr int kPerProcess = 150;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared", KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  auto writeAll = [&](const char* prefix) {
    bool ok = true;
    for (int i = 0; i < kPerProcess; ++i) {
      ok &=
          RegSetDword(key, "", prefix + std::to_string(i), static_cast<DWORD>(i)) == ERROR_SUCCESS;
    }
    return ok;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves with _exit, which skips atexit handlers and static destructors and never
  // returns into the test framework, so it does not run TearDown and delete the shared folder. Its
  // exit code tells whether every write succeeded.
  if (child == 0) _exit(writeAll("child") ? 0 : 1);
  EXPECT_TRUE(writeAll("parent"));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The child's last value is seen through the handle opened before it was written.
  DWORD value = 0;
  // The handle opened before the child's writes still sees them, so a handle does not pin an old
  // copy of the hive.
  EXPECT_EQ(RegGetDword(key, "", "child" + std::to_string(kPerProcess - 1), &value), ERROR_SUCCESS);
  // Enumerating until a call fails counts every value. A total of 300 means neither process
  // overwrote the other's values.
  int count = 0;
  std::string name;
  while (RegEnumValue(key, static_cast<DWORD>(count), &name, nullptr) == ERROR_SUCCESS) ++count;
  EXPECT_EQ(count, 2 * kPerProcess);
  RegCloseKey(key);
}

// Reads reuse the parsed hive; whatever changes the file behind it must still be seen: another
// process's write, a rewrite in place of the same size, and the file's removal.
TEST_F(RegistryTest, ReadsSeeChangesMadeBehindThisProcess) {
  ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\C", "v", "first"), ERROR_SUCCESS);
  std::string text;
  // This read parses the hive and keeps it for reuse, so later reads must notice when the file
  // changes.
  ASSERT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\C", "v", &text), ERROR_SUCCESS);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    _exit(RegSetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\C", "v", "other") == ERROR_SUCCESS ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The write came from another process, so only a check of the file can reveal it here.
  ASSERT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\C", "v", &text), ERROR_SUCCESS);
  EXPECT_EQ(text, "other");

  const std::filesystem::path file = RegGetRoot() / "HKEY_LOCAL_MACHINE.hive";
  std::string content;
  {
    std::ifstream in(file);
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Values are stored as hex: "other" becomes "third" without changing the size.
  const std::size_t at = content.find("6F74686572");
  ASSERT_NE(at, std::string::npos);
  content.replace(at, 10, "7468697264");
  { std::ofstream(file, std::ios::trunc) << content; }
  ASSERT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\C", "v", &text), ERROR_SUCCESS);
  EXPECT_EQ(text, "third");

  // With the file gone, the value reads as missing rather than coming from the kept copy.
  std::filesystem::remove(file);
  EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\C", "v", &text), ERROR_FILE_NOT_FOUND);
}

// Threads share the parsed hive: readers never see a value go back, nor a half-made change.
TEST_F(RegistryTest, ThreadsReadWhileOneWrites) {
  constexpr DWORD kLast = 200;
  ASSERT_EQ(RegSetDword(HKEY_CURRENT_USER, "SOFTWARE\\T", "n", 0), ERROR_SUCCESS);
  // Either reader sets this false on a failed read or on a value lower than one it already saw. It
  // is atomic because both reader threads write it.
  std::atomic<bool> ordered{true};
  auto read = [&] {
    DWORD seen = 0;
    // Each reader stops only after it has seen kLast, the writer's final value.
    while (seen < kLast) {
      DWORD value = 0;
      if (RegGetDword(HKEY_CURRENT_USER, "SOFTWARE\\T", "n", &value) != ERROR_SUCCESS ||
          value < seen) {
        ordered = false;
        return;
      }
      seen = value;
    }
  };
  std::thread first(read);
  std::thread second(read);
  bool written = true;
  // Each write raises the value by one, so a reader that sees a decrease has read an older or
  // partly made state.
  for (DWORD i = 1; i <= kLast; ++i) {
    written &= RegSetDword(HKEY_CURRENT_USER, "SOFTWARE\\T", "n", i) == ERROR_SUCCESS;
  }
  first.join();
  second.join();
  EXPECT_TRUE(written);
  EXPECT_TRUE(ordered);
}

}  // namespace
}  // namespace win32
