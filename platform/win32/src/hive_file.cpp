#include "hive_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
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

// What tells one version of a hive file from another: every store renames a new file over the
// old one, and a rewrite in place changes the size or the nanosecond times.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified = 0;
  std::int64_t changed = 0;
  bool operator==(const FileId&) const = default;
};

std::int64_t Nanoseconds(const timespec& time) {
  return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileId IdOf(const struct stat& info) {
  return {info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim),
          Nanoseconds(info.st_ctim)};
}

// File times advance by the kernel's clock tick, so a same-size rewrite in place within the tick
// of the last parse keeps the identity: a copy parsed that soon after the file's modification is
// not trusted, and the next read parses again.
constexpr std::int64_t kTimeGranularity = 20'000'000;  // two ticks at the slowest clock rate

std::int64_t Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

// The last parsed version of each hive file in this process, shared read-only between threads.
struct Cached {
  FileId id;
  std::shared_ptr<const Hive> hive;
  bool settled = false;
};

class HiveCache {
 public:
  std::shared_ptr<const Hive> Find(const std::filesystem::path& file, const FileId& id) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(file.native());
    if (it == entries_.end() || it->second.id != id || !it->second.settled) return nullptr;
    return it->second.hive;
  }
  void Keep(const std::filesystem::path& file, const FileId& id, std::shared_ptr<const Hive> hive) {
    const std::int64_t now = Now();
    const bool settled =
        now - id.modified > kTimeGranularity && now - id.changed > kTimeGranularity;
    std::lock_guard lock(mutex_);
    entries_[file.native()] = Cached{id, std::move(hive), settled};
  }
  void Forget(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    entries_.erase(file.native());
  }

 private:
  std::mutex mutex_;
  std::map<std::string, Cached> entries_;
};

HiveCache& Cache() {
  static auto* cache = new HiveCache();  // never destroyed: threads may read at exit
  return *cache;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

LONG ReadAll(int fd, std::string* text) {
  char buffer[65536];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return ERROR_SUCCESS;
    if (got < 0) {
      if (errno == EINTR) continue;
      return ERROR_ACCESS_DENIED;
    }
    text->append(buffer, static_cast<std::size_t>(got));
  }
}

// The current contents, parsed again only when the file is not the one last parsed. The identity
// comes from the descriptor that is read, so it always matches the text behind it.
LONG Load(const std::filesystem::path& file, std::shared_ptr<const Hive>* hive) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno != ENOENT) return ERROR_ACCESS_DENIED;
    Cache().Forget(file);
    *hive = std::make_shared<const Hive>();
    return ERROR_SUCCESS;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return ERROR_ACCESS_DENIED;
  const FileId id = IdOf(info);
  if (auto cached = Cache().Find(file, id)) {
    *hive = std::move(cached);
    return ERROR_SUCCESS;
  }
  std::string text;
  if (LONG rc = ReadAll(fd.get(), &text); rc != ERROR_SUCCESS) return rc;
  auto parsed = std::make_shared<Hive>();
  if (!parsed->Parse(text)) return ERROR_BADDB;
  Cache().Keep(file, id, parsed);
  *hive = std::move(parsed);
  return ERROR_SUCCESS;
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

LONG HiveFile::Read(const std::function<LONG(const Hive&)>& read) const {
  std::error_code ec;
  if (!std::filesystem::exists(folder_, ec)) return read(Hive{});
  FileLock lock(lock_, LOCK_SH);
  if (!lock.Held()) return ERROR_ACCESS_DENIED;
  std::shared_ptr<const Hive> hive;
  LONG rc = Load(file_, &hive);
  if (rc != ERROR_SUCCESS) return rc;
  return read(*hive);
}

LONG HiveFile::Write(const std::function<LONG(Hive&, bool&)>& change) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return ERROR_ACCESS_DENIED;
  FileLock lock(lock_, LOCK_EX);
  if (!lock.Held()) return ERROR_ACCESS_DENIED;
  std::shared_ptr<const Hive> current;
  LONG rc = Load(file_, &current);
  if (rc != ERROR_SUCCESS) return rc;
  // Readers in other threads may hold the cached hive: change a copy.
  auto hive = std::make_shared<Hive>(*current);
  bool changed = false;
  rc = change(*hive, changed);
  if (rc != ERROR_SUCCESS || !changed) return rc;
  rc = Store(file_, *hive);
  // Still under the lock, so the stored file is the one just written.
  struct stat info {};
  if (rc == ERROR_SUCCESS && ::stat(file_.c_str(), &info) == 0) {
    Cache().Keep(file_, IdOf(info), std::move(hive));
  } else {
    Cache().Forget(file_);
  }
  return rc;
}

}  // namespace win32::detail
