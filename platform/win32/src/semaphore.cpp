// Named semaphores: a POSIX semaphore shared between processes through a mapped file below the
// registry root. The file's lock serialises creation and the maximum check of a release.
#include <fcntl.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "handles.h"
#include "win32/registry.h"
#include "win32/sync.h"

namespace win32 {
namespace {

constexpr std::uint32_t kMagic = 0x534D5048;  // tells a semaphore's file from anything else

struct SharedSemaphore {
  std::uint32_t magic;
  LONG maximum;
  sem_t semaphore;
};

class Semaphore final : public detail::KernelObject {
 public:
  Semaphore(int fd, SharedSemaphore* shared) : fd_(fd), shared_(shared) {}
  ~Semaphore() override {
    ::munmap(shared_, sizeof(SharedSemaphore));
    ::close(fd_);
  }
  int fd() const { return fd_; }
  SharedSemaphore& shared() const { return *shared_; }

 private:
  int fd_;
  SharedSemaphore* shared_;
};

// Holds the file's lock for a scope. A lock that could not be taken (locked() false, errno
// telling why) must stop the caller: nothing may be read or changed unserialised.
class FileLock {
 public:
  explicit FileLock(int fd) : fd_(fd) {
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    locked_ = rc == 0;
  }
  ~FileLock() {
    if (locked_) ::flock(fd_, LOCK_UN);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

// Object names may hold any character; a file name keeps letters, digits and ".:-_" and writes
// every other byte as %XX.
std::string FileNameOf(const std::string& name) {
  std::string file;
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '.' || c == ':' || c == '-' || c == '_') {
      file += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      file += escaped;
    }
  }
  return file;
}

DWORD ErrorOf(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG:
      return ERROR_INVALID_NAME;
    default:
      return ERROR_INVALID_HANDLE;  // the name belongs to something that is no semaphore
  }
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// Opens (creating when asked) the semaphore's file and maps it.
HANDLE OpenNamed(const std::string& name, bool create, LONG initialCount, LONG maximumCount) {
  if (name.empty()) return Fail(ERROR_INVALID_NAME);
  std::filesystem::path folder = RegGetRoot() / "objects";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string path = (folder / FileNameOf(name)).string();
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
  if (fd < 0) return Fail(ErrorOf(errno));
  bool created = false;
  SharedSemaphore* shared = nullptr;
  {
    FileLock lock(fd);
    if (!lock.locked()) {
      const int error = errno;
      ::close(fd);
      return Fail(ErrorOf(error));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return Fail(ERROR_INVALID_HANDLE);
    }
    if (st.st_size == 0 && create) {
      if (::ftruncate(fd, sizeof(SharedSemaphore)) != 0) {
        ::close(fd);
        return Fail(ERROR_ACCESS_DENIED);
      }
      created = true;
    } else if (st.st_size != static_cast<off_t>(sizeof(SharedSemaphore))) {
      ::close(fd);
      return Fail(ERROR_INVALID_HANDLE);
    }
    void* map = ::mmap(nullptr, sizeof(SharedSemaphore), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
      ::close(fd);
      return Fail(ERROR_INVALID_HANDLE);
    }
    shared = static_cast<SharedSemaphore*>(map);
    if (created) {
      if (::sem_init(&shared->semaphore, 1, static_cast<unsigned>(initialCount)) != 0) {
        int error = errno;
        ::munmap(map, sizeof(SharedSemaphore));
        // Left empty, the file is created afresh by the next caller rather than read as damaged.
        if (::ftruncate(fd, 0) != 0) error = errno;
        ::close(fd);
        return Fail(error == EINVAL ? ERROR_INVALID_PARAMETER : ErrorOf(error));
      }
      shared->maximum = maximumCount;
      shared->magic = kMagic;
    } else if (shared->magic != kMagic) {
      ::munmap(map, sizeof(SharedSemaphore));
      ::close(fd);
      return Fail(ERROR_INVALID_HANDLE);
    }
  }
  HANDLE handle = detail::AddHandle(std::make_shared<Semaphore>(fd, shared));
  SetLastError(created || !create ? 0 : ERROR_ALREADY_EXISTS);
  return handle;
}

}  // namespace

namespace {

// The object's name in the run's namespace. "Local\" names the session's own namespace, which is
// where a name without a prefix lies too; "Global\" names another. Any other backslash names a
// folder of objects that does not exist. Sessions share one namespace here: the names that must
// differ between sessions carry the session id themselves.
bool NamespaceName(const std::string& name, std::string* object) {
  constexpr std::string_view kLocal = "Local\\";
  constexpr std::string_view kGlobal = "Global\\";
  std::string_view rest = name;
  if (rest.substr(0, kLocal.size()) == kLocal) {
    rest.remove_prefix(kLocal.size());
  } else if (rest.substr(0, kGlobal.size()) == kGlobal) {
    rest.remove_prefix(kGlobal.size());
    *object = std::string(kGlobal);
  }
  if (rest.find('\\') != std::string_view::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  *object += rest;
  return true;
}

}  // namespace

HANDLE CreateSemaphore(const void* /*securityAttributes*/, LONG initialCount, LONG maximumCount,
                       const std::string& name) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount)
    return Fail(ERROR_INVALID_PARAMETER);
  std::string object;
  if (!NamespaceName(name, &object)) return nullptr;
  return OpenNamed(object, true, initialCount, maximumCount);
}

HANDLE OpenSemaphore(DWORD /*access*/, BOOL /*inheritHandle*/, const std::string& name) {
  std::string object;
  if (!NamespaceName(name, &object)) return nullptr;
  return OpenNamed(object, false, 0, 0);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  std::shared_ptr<Semaphore> semaphore = detail::ObjectOf<Semaphore>(handle);
  if (!semaphore) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  sem_t* sem = &semaphore->shared().semaphore;
  int rc = 0;
  if (milliseconds == 0) {
    rc = ::sem_trywait(sem);
  } else if (milliseconds == INFINITE) {
    while ((rc = ::sem_wait(sem)) != 0 && errno == EINTR) {
    }
  } else {
    timespec until{};
    ::clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
      until.tv_sec += 1;
      until.tv_nsec -= 1000000000L;
    }
    while ((rc = ::sem_timedwait(sem, &until)) != 0 && errno == EINTR) {
    }
  }
  if (rc == 0) return WAIT_OBJECT_0;
  if (errno == EAGAIN || errno == ETIMEDOUT) return WAIT_TIMEOUT;
  SetLastError(ERROR_INVALID_HANDLE);
  return WAIT_FAILED;
}

BOOL ReleaseSemaphore(HANDLE handle, LONG releaseCount, LONG* previousCount) {
  std::shared_ptr<Semaphore> semaphore = detail::ObjectOf<Semaphore>(handle);
  if (!semaphore) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (releaseCount <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SharedSemaphore& shared = semaphore->shared();
  FileLock lock(semaphore->fd());
  if (!lock.locked()) {
    SetLastError(ErrorOf(errno));
    return FALSE;
  }
  int value = 0;
  ::sem_getvalue(&shared.semaphore, &value);
  if (value > shared.maximum - releaseCount) {
    SetLastError(ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  if (previousCount != nullptr) *previousCount = value;
  for (LONG i = 0; i < releaseCount; ++i) ::sem_post(&shared.semaphore);
  return TRUE;
}

}  // namespace win32
