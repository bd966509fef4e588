// The registry as the fingerprint module, the framework's property store and the hosts use it.
#include <string>

#include "conformance/check.h"
#include "conformance/seam.h"

using namespace seam;
using namespace std::string_literals;

namespace {

// A key of the test area, created for a case and deleted with everything below it afterwards.
class TestKey {
 public:
  // DeleteTree clears whatever an interrupted run left under this name, so the key starts empty.
  // Its result is ignored because the key is normally absent.
  explicit TestKey(const std::string& name) : path_(std::string(kTestKey) + "\\" + name) {
    DeleteTree(CurrentUser(), path_);
    // A failed create is reported, not thrown, so key_ stays 0 and the case goes on with that
    // handle.
    CHECK_EQ(CreateKey(CurrentUser(), path_, kKeyAllAccess, &key_, nullptr), kSuccess);
  }
  ~TestKey() {
    // The handle is closed before its tree is deleted.
    CloseKey(key_);
    DeleteTree(CurrentUser(), path_);
  }
  Handle get() const { return key_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  Handle key_ = 0;
};

}  // namespace

CONF_TEST(registry, CreateTellsNewFromExisting) {
  TestKey area("Create");
  Handle key = 0;
  Dword disposition = 0;
  // Creating "A\\B" also makes the intermediate "A", while the disposition describes the last key
  // of the path.
  CHECK_EQ(CreateKey(area.get(), "A\\B", kKeyAllAccess, &key, &disposition), kSuccess);
  CHECK_EQ(disposition, kCreatedNewKey);
  CloseKey(key);
  // The same path in another case names the same keys, so this create opens them.
  CHECK_EQ(CreateKey(area.get(), "a\\b", kKeyAllAccess, &key, &disposition), kSuccess);
  CHECK_EQ(disposition, kOpenedExistingKey);
  CloseKey(key);
  // The parent made on the way is there too.
  CHECK_EQ(CreateKey(area.get(), "A", kKeyRead, &key, &disposition), kSuccess);
  CHECK_EQ(disposition, kOpenedExistingKey);
  CloseKey(key);
}

CONF_TEST(registry, OpenMissingKeyIsFileNotFound) {
  TestKey area("OpenMissing");
  Handle key = 0;
  CHECK_EQ(OpenKey(area.get(), "Missing", kKeyRead, &key), kFileNotFound);
  // A missing parent answers the same as a missing leaf, because OpenKey creates nothing.
  CHECK_EQ(OpenKey(area.get(), "Missing\\Deeper", kKeyRead, &key), kFileNotFound);
}

CONF_TEST(registry, NamesIgnoreCase) {
  TestKey area("Case");
  Handle key = 0;
  CHECK_EQ(CreateKey(area.get(), "Vigil Suite\\Control Center", kKeyAllAccess, &key, nullptr),
           kSuccess);
  // The s suffix makes a std::string that keeps the embedded zero bytes. A plain literal would
  // stop at the first zero and store one byte.
  CHECK_EQ(SetValue(key, "ShowOnStartup", kRegDword, "\x01\0\0\0"s), kSuccess);
  CloseKey(key);
  // Both the key path and the value name below are matched without regard to case.
  CHECK_EQ(OpenKey(area.get(), "VIGIL SUITE\\control center", kKeyRead, &key), kSuccess);
  Dword type = 0;
  std::string data;
  CHECK_EQ(QueryValue(key, "showonstartup", &type, &data), kSuccess);
  CHECK_EQ(type, kRegDword);
  CHECK_EQ(data, "\x01\0\0\0"s);
  // The name keeps the spelling it was first written with.
  std::string name;
  CHECK_EQ(EnumValue(key, 0, &name, &type), kSuccess);
  CHECK_EQ(name, "ShowOnStartup");
  CloseKey(key);
}

CONF_TEST(registry, TextValuesKeepTheirTerminatorAsWritten) {
  TestKey area("Text");
  struct Row {
    const char* label;
    Dword type;
    std::string written;
  };
  // Every row writes the same value "v", so each SetValue replaces the previous row's type and
  // data.
  const Row rows[] = {
      {"sz without terminator", kRegSz, "C:\\Suite"},
      {"sz with terminator", kRegSz, "C:\\Suite\0"s},
      {"expand_sz is not expanded", kRegExpandSz, "%SystemRoot%\\x\0"s},
      {"empty sz", kRegSz, ""},
      {"multi_sz", kRegMultiSz, "one\0two\0\0"s},
      {"non-ASCII sz", kRegSz, "指纹\0"s},
  };
  for (const Row& row : rows) {
    conformance::Trace trace(row.label);
    CHECK_EQ(SetValue(area.get(), "v", row.type, row.written), kSuccess);
    Dword type = 0;
    std::string data;
    CHECK_EQ(QueryValue(area.get(), "v", &type, &data), kSuccess);
    CHECK_EQ(type, row.type);
    // Whole strings are compared, which checks the stored length too: "C:\\Suite" must come back
    // without a terminator and "C:\\Suite\0"s with one.
    CHECK_EQ(data, row.written);
  }
}

CONF_TEST(registry, NumbersOfAnySizeAreStoredAsGiven) {
  TestKey area("Numbers");
  struct Row {
    const char* label;
    Dword type;
    std::string written;
  };
  // The declared type does not constrain the length: DWORD data of 2 or 6 bytes is stored and read
  // back unchanged.
  const Row rows[] = {
      {"dword", kRegDword, "\x01\x02\x03\x04"s},
      {"dword of two bytes", kRegDword, "\x01\x02"s},
      {"dword of six bytes", kRegDword, "\x01\x02\x03\x04\x05\x06"s},
      {"qword", kRegQword, "\x01\x02\x03\x04\x05\x06\x07\x08"s},
      {"binary", kRegBinary, "\x00\xFF\x10"s},
      {"empty binary", kRegBinary, ""},
  };
  for (const Row& row : rows) {
    conformance::Trace trace(row.label);
    CHECK_EQ(SetValue(area.get(), "n", row.type, row.written), kSuccess);
    Dword type = 0;
    std::string data;
    CHECK_EQ(QueryValue(area.get(), "n", &type, &data), kSuccess);
    CHECK_EQ(type, row.type);
    CHECK_EQ(data, row.written);
  }
}

CONF_TEST(registry, MissingValueIsFileNotFound) {
  TestKey area("MissingValue");
  Dword type = 0;
  std::string data;
  // Both reading and deleting a value that was never written answer kFileNotFound.
  CHECK_EQ(QueryValue(area.get(), "VSZRLauncher", &type, &data), kFileNotFound);
  CHECK_EQ(DeleteValue(area.get(), "VSZRLauncher"), kFileNotFound);
  // The default value of a key is the empty name; a new key has none.
  CHECK_EQ(QueryValue(area.get(), "", &type, &data), kFileNotFound);
  CHECK_EQ(SetValue(area.get(), "", kRegSz, "C:\\Libs\0"s), kSuccess);
  CHECK_EQ(QueryValue(area.get(), "", &type, &data), kSuccess);
  CHECK_EQ(data, "C:\\Libs\0"s);
}

// Values enumerate in the order they were made on Windows and sorted by name under Wine, so only
// what both agree on is checked: one entry per name, whatever its case, with the latest type.
CONF_TEST(registry, ValueReplacedTakesTheNewType) {
  TestKey area("Replace");
  CHECK_EQ(SetValue(area.get(), "b", kRegSz, "x"), kSuccess);
  // "B" names the same value as "b": the first spelling stays, while type and data come from this
  // later write.
  CHECK_EQ(SetValue(area.get(), "B", kRegDword, "\x02\0\0\0"s), kSuccess);
  std::string name;
  Dword type = 0;
  CHECK_EQ(EnumValue(area.get(), 0, &name, &type), kSuccess);
  CHECK_EQ(name, "b");
  CHECK_EQ(type, kRegDword);
  // Index 1 answers kNoMoreItems, so only one entry exists.
  CHECK_EQ(EnumValue(area.get(), 1, &name, &type), kNoMoreItems);
}

CONF_TEST(registry, SubkeysEnumerateSortedWithoutCase) {
  TestKey area("EnumKeys");
  // Letters and digits only: where punctuation sorts differs between Windows and Wine.
  for (const char* name : {"b", "C", "a", "B2", "Z", "1"}) {
    Handle key = 0;
    CHECK_EQ(CreateKey(area.get(), name, kKeyAllAccess, &key, nullptr), kSuccess);
    CloseKey(key);
  }
  // The order compares without case: the digit "1" comes before letters, and "b" before "B2"
  // because a prefix sorts before a longer name.
  const char* expected[] = {"1", "a", "b", "B2", "C", "Z"};
  for (Dword i = 0; i < 6; ++i) {
    std::string name;
    CHECK_EQ(EnumKey(area.get(), i, &name), kSuccess);
    CHECK_EQ(name, expected[i]);
  }
  std::string name;
  CHECK_EQ(EnumKey(area.get(), 6, &name), kNoMoreItems);
}

CONF_TEST(registry, DeleteTreeTakesSubkeysAlong) {
  TestKey area("DeleteTree");
  Handle key = 0;
  CHECK_EQ(CreateKey(area.get(), "Server\\LocalServer32\\Deeper", kKeyAllAccess, &key, nullptr),
           kSuccess);
  CHECK_EQ(SetValue(key, "x", kRegSz, "1"), kSuccess);
  // The lower-case "server" still deletes "Server" and every key below it, including Deeper, where
  // the open handle points.
  CHECK_EQ(DeleteTree(area.get(), "server"), kSuccess);
  // A handle into the deleted tree now answers that its key is gone.
  Dword type = 0;
  std::string data;
  CHECK_EQ(QueryValue(key, "x", &type, &data), kKeyDeleted);
  CHECK_EQ(SetValue(key, "y", kRegSz, "2"), kKeyDeleted);
  CloseKey(key);
  Handle gone = 0;
  CHECK_EQ(OpenKey(area.get(), "Server", kKeyRead, &gone), kFileNotFound);
  // Once the tree is gone, deleting it again answers kFileNotFound rather than success.
  CHECK_EQ(DeleteTree(area.get(), "Server"), kFileNotFound);
}

CONF_TEST(registry, DeepPathsWork) {
  TestKey area("Deep");
  std::string path;
  // Builds "level0\\level1\\...\\level63", 64 levels, with a backslash before each name except the
  // first.
  for (int i = 0; i < 64; ++i)
    path += (i == 0 ? "" : "\\") + std::string("level") + std::to_string(i);
  Handle key = 0;
  CHECK_EQ(CreateKey(area.get(), path, kKeyAllAccess, &key, nullptr), kSuccess);
  CHECK_EQ(SetValue(key, "deep", kRegSz, "yes"), kSuccess);
  CloseKey(key);
  CHECK_EQ(OpenKey(area.get(), path, kKeyRead, &key), kSuccess);
  std::string data;
  // The type pointer is null because only the data is wanted here.
  CHECK_EQ(QueryValue(key, "deep", nullptr, &data), kSuccess);
  CHECK_EQ(data, "yes");
  CloseKey(key);
}

CONF_TEST(registry, ReadOnlyHandleRefusesChanges) {
  TestKey area("ReadOnly");
  Handle key = 0;
  // A second handle to the test key, opened by full path from HKEY_CURRENT_USER with read access
  // only. Writing or deleting through it answers kAccessDenied, even for a value that does not
  // exist.
  CHECK_EQ(OpenKey(CurrentUser(), area.path(), kKeyRead, &key), kSuccess);
  CHECK_EQ(SetValue(key, "x", kRegSz, "1"), kAccessDenied);
  CHECK_EQ(DeleteValue(key, "x"), kAccessDenied);
  CloseKey(key);
}

CONF_TEST(registry, ClosedHandleIsInvalid) {
  TestKey area("Closed");
  Handle key = 0;
  CHECK_EQ(CreateKey(area.get(), "Sub", kKeyAllAccess, &key, nullptr), kSuccess);
  CHECK_EQ(CloseKey(key), kSuccess);
  // A second close of the same handle answers kInvalidHandle, and so does a query through it
  // afterwards.
  CHECK_EQ(CloseKey(key), kInvalidHandle);
  Dword type = 0;
  std::string data;
  CHECK_EQ(QueryValue(key, "x", &type, &data), kInvalidHandle);
}
