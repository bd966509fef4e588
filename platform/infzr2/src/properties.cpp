#include "properties.h"

#include "face_impl.h"
#include "infzr2/error.h"
#include "infzr2/text.h"
#include "win32/registry.h"

namespace infzr2::detail {
namespace {

std::uint32_t FromWin32(win32::LONG code) {
  // The status is kept in the low 16 bits under a fixed high half: status 2 gives 0x80070002.
  return 0x80070000u | (static_cast<std::uint32_t>(code) & 0xFFFF);
}

// Every access opens the key afresh, so values written by another process are seen at once.
class RegistryProperties final : public Implementation<PersistentProperties> {
 public:
  RegistryProperties(win32::HKEY hive, const BaseString& path)
      : hive_(hive), path_("SOFTWARE\\" + ToUtf8(path)), displayPath_(path) {}

  std::uint32_t GetType(const BaseString& name) override {
    // A missing value raises here through Query rather than answering kNone; kNone is only for
    // types not listed.
    switch (Query(name).first) {
      case win32::REG_DWORD:
        return kNumber;
      case win32::REG_SZ:
      case win32::REG_EXPAND_SZ:
        return kString;
      case win32::REG_BINARY:
        return kBinary;
      case win32::REG_QWORD:
        return kHandle;
      default:
        return kNone;
    }
  }

  std::uint32_t GetNumber(const BaseString& name) override {
    Binary data = Expect(name, win32::REG_DWORD, L"number");
    // The size check runs first, so Little never reads past a short value.
    return data.size() == 4 ? Little<std::uint32_t>(data) : throw WrongType(name, L"number");
  }

  std::uint32_t GetNumber(const BaseString& name, std::uint32_t defaultValue) override {
    auto [type, data] = Query(name, true);
    // A missing key or value answers the default, and so does an existing REG_NONE value with no
    // data.
    if (type == win32::REG_NONE && data.empty()) return defaultValue;
    if (type != win32::REG_DWORD || data.size() != 4) throw WrongType(name, L"number");
    return Little<std::uint32_t>(data);
  }

  BaseString GetString(const BaseString& name) override {
    Binary data = Expect(name, win32::REG_SZ, L"string");
    std::string text(data.begin(), data.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return FromUtf8(text);
  }

  Binary GetBinary(const BaseString& name) override {
    return Expect(name, win32::REG_BINARY, L"binary");
  }

  std::uint64_t GetHandle(const BaseString& name) override {
    Binary data = Expect(name, win32::REG_QWORD, L"handle");
    return data.size() == 8 ? Little<std::uint64_t>(data) : throw WrongType(name, L"handle");
  }

  void SetNumber(const BaseString& name, std::uint32_t value) override {
    win32::LONG rc = win32::RegSetDword(hive_, path_, ToUtf8(name), value);
    if (rc != win32::ERROR_SUCCESS) {
      throw Error(FromWin32(rc), L"cannot write '" + name + L"' in '" + displayPath_ + L"'");
    }
  }

 private:
  const wchar_t* InterfaceId() const override { return L"IID_PersistentProperties"; }

  template <class T>
  static T Little(const Binary& data) {
    T value = 0;
    // Builds the number from the last byte down, so byte 0 ends up lowest: {0x01,0x02,0x03,0x04}
    // gives 0x04030201. Callers check that data holds sizeof(T) bytes.
    for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<T>(value << 8 | data[i]);
    return value;
  }

  Error WrongType(const BaseString& name, const wchar_t* wanted) const {
    return Error(FromWin32(win32::ERROR_UNSUPPORTED_TYPE),
                 L"value '" + name + L"' in '" + displayPath_ + L"' is not a " + wanted);
  }

  // (type, data); with `missingIsEmpty` a missing key or value answers (REG_NONE, {}).
  std::pair<win32::DWORD, Binary> Query(const BaseString& name, bool missingIsEmpty = false) const {
    win32::HKEY key = nullptr;
    win32::LONG rc = win32::RegOpenKeyEx(hive_, path_, win32::KEY_READ, &key);
    win32::DWORD type = win32::REG_NONE;
    Binary data;
    if (rc == win32::ERROR_SUCCESS) {
      rc = win32::RegQueryValueEx(key, ToUtf8(name), &type, &data);
      win32::RegCloseKey(key);
    }
    if (rc == win32::ERROR_SUCCESS) return {type, std::move(data)};
    if (rc == win32::ERROR_FILE_NOT_FOUND) {
      if (missingIsEmpty) return {win32::REG_NONE, {}};
      throw Error(FromWin32(rc), L"value '" + name + L"' not found in '" + displayPath_ + L"'");
    }
    throw Error(FromWin32(rc), L"cannot read '" + name + L"' in '" + displayPath_ + L"'");
  }

  Binary Expect(const BaseString& name, win32::DWORD wanted, const wchar_t* what) const {
    auto [type, data] = Query(name);
    // Only string reads also accept REG_EXPAND_SZ; every other wanted type must match exactly.
    bool text = wanted == win32::REG_SZ && type == win32::REG_EXPAND_SZ;
    if (type != wanted && !text) throw WrongType(name, what);
    return std::move(data);
  }

  win32::HKEY hive_;
  std::string path_;
  BaseString displayPath_;
};

}  // namespace

FacePtr<PersistentProperties> OpenProperties(const BaseString& path, bool perUser) {
  // perUser picks HKEY_CURRENT_USER, otherwise HKEY_LOCAL_MACHINE; no key is opened until a value
  // is read or written.
  return Make<RegistryProperties, PersistentProperties>(
      perUser ? win32::HKEY_CURRENT_USER : win32::HKEY_LOCAL_MACHINE, path);
}

}  // namespace infzr2::detail
