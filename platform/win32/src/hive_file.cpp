#include "hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace win32::detail {
namespace {

// Holds flock on a file for the lifetime of the object.
class FileLock {
 public:
  FileLock(const std::filesystem::path& path, int operation)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ < 0) return;
    while (::flock(fd_, operation) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }

 private:
  int fd_;
};

// ERROR_FILE_NOT_FOUND when there is no file yet.
LONG LoadText(const std::filesystem::path& file, std::string* text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    return std::filesystem::exists(file, ec) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return ERROR_ACCESS_DENIED;
  *text = buffer.str();
  return ERROR_SUCCESS;
}

LONG Load(const std::filesystem::path& file, Hive& hive) {
  std::string text;
  LONG rc = LoadText(file, &text);
  if (rc == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (rc != ERROR_SUCCESS) return rc;
  return hive.Parse(text) ? ERROR_SUCCESS : ERROR_BADDB;
}

// Writes beside the hive and renames over it, so a reader never sees half a file.
LONG Store(const std::filesystem::path& file, const Hive& hive) {
  std::filesystem::path temp = file;
  temp += ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << hive.Serialize();
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return ERROR_ACCESS_DENIED;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  return ec ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

}  // namespace

HiveFile::HiveFile(std::filesystem::path folder, const std::string& hiveName)
    : folder_(std::move(folder)),
      file_(folder_ / (hiveName + ".hive")),
      lock_(folder_ / (hiveName + ".lock")) {}

LONG HiveFile::Read(const std::function<LONG(Hive&)>& read) const {
  Hive hive;
  std::error_code ec;
  if (std::filesystem::exists(folder_, ec)) {
    FileLock lock(lock_, LOCK_SH);
    if (!lock.Held()) return ERROR_ACCESS_DENIED;
    LONG rc = Load(file_, hive);
    if (rc != ERROR_SUCCESS) return rc;
  }
  return read(hive);
}

LONG HiveFile::Write(const std::function<LONG(Hive&, bool&)>& change) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return ERROR_ACCESS_DENIED;
  FileLock lock(lock_, LOCK_EX);
  if (!lock.Held()) return ERROR_ACCESS_DENIED;
  Hive hive;
  LONG rc = Load(file_, hive);
  if (rc != ERROR_SUCCESS) return rc;
  bool changed = false;
  rc = change(hive, changed);
  if (rc != ERROR_SUCCESS || !changed) return rc;
  return Store(file_, hive);
}

}  // namespace win32::detail
