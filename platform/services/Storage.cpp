#include "platform/services/Storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace stomp {

namespace {
thread_local std::unique_ptr<Storage> g_storage;  // the runs of a batch's threads each have theirs
std::atomic<void (*)(FolderStorage::SaveStep)> g_saveHook{nullptr};
namespace fs = std::filesystem;

std::string Reason() { return std::strerror(errno); }

void Step(FolderStorage::SaveStep step) {
  if (auto hook = g_saveHook.load()) hook(step);
}

// A descriptor closed when it goes.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Temporaries ("<name>.tmp", "<name>.tmp.<pid>.<n>") left behind by a writer that died
// mid-save. Called only while holding the folder's lock: no live writer has one then.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& name) {
  const std::string prefix = name + ".tmp";
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.compare(0, prefix.size(), prefix) != 0) continue;
    if (entry.size() != prefix.size() && entry[prefix.size()] != '.') continue;
    std::error_code rm;
    fs::remove(it->path(), rm);  // a link goes, never what it points to
  }
}
}  // namespace

Storage* Storage::Current() { return g_storage.get(); }
// The previous storage is destroyed here, so pointers obtained earlier from Current() become
// invalid.
void Storage::Install(std::unique_ptr<Storage> storage) { g_storage = std::move(storage); }

bool Storage::Update(const std::string& name, const Merge& merge, std::string& error) {
  std::string saved, ignored;
  const bool have = Read(name, saved, ignored) == Result::Ok;
  return Write(name, merge(have ? &saved : nullptr), error);
}

void FolderStorage::SetSaveStepHook(void (*hook)(SaveStep step)) { g_saveHook.store(hook); }

Storage::Result FolderStorage::Read(const std::string& name, std::string& out, std::string& error) {
  const std::string path = (fs::path(folder_) / name).string();
  // Without blocking: a pipe under the record's name must not hold the game at its start.
  Fd f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (f.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Result::Missing;
    error = "cannot open " + path + ": " + Reason();
    return Result::Failed;
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) {
    error = "cannot read " + path + ": " + Reason();
    return Result::Failed;
  }
  if (S_ISDIR(st.st_mode)) {
    error = path + " is a folder, not a file";
    return Result::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + " is not a regular file";
    return Result::Failed;
  }
  if (static_cast<uintmax_t>(st.st_size) > kMaxRecordBytes) {
    error = path + " is " + std::to_string(st.st_size) + " bytes, above the limit of " +
            std::to_string(kMaxRecordBytes) + " bytes";
    return Result::Failed;
  }
  std::string text;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path + ": " + Reason();
      return Result::Failed;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > kMaxRecordBytes) {  // grew while read
      error = path + " is above the limit of " + std::to_string(kMaxRecordBytes) + " bytes";
      return Result::Failed;
    }
  }
  out = std::move(text);
  return Result::Ok;
}

bool FolderStorage::Write(const std::string& name, const std::string& data, std::string& error) {
  return Update(
      name, [&data](const std::string*) { return data; }, error);
}

bool FolderStorage::Update(const std::string& name, const Merge& merge, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error = "cannot make " + folder_ + ": " + ec.message();
    return false;
  }
  Fd dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) {
    error = "cannot open " + folder_ + ": " + Reason();
    return false;
  }
  // Writers of the folder take turns (the lock goes with the descriptor, also when a
  // process dies). Where locks are not supported, saves go on without.
  int locked;
  do {
    locked = ::flock(dir.fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) RemoveStaleTemporaries(folder_, name);
  Step(SaveStep::Locked);

  std::string saved, ignored;
  const bool have = Read(name, saved, ignored) == Result::Ok;
  const std::string data = merge(have ? &saved : nullptr);

  // A temporary of this process's own, made new (never an existing file, never through a link).
  const fs::path path = fs::path(folder_) / name;
  static std::atomic<unsigned> counter{0};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = name + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    fd = ::openat(dir.fd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot write " + (fs::path(folder_) / tmp).string() + ": " + Reason();
    return false;
  }
  Fd file(fd);
  Step(SaveStep::Created);
  auto fail = [&](const std::string& what) {
    error = what + ": " + Reason();
    ::unlinkat(dir.fd, tmp.c_str(), 0);
    return false;
  };
  if (!WriteAll(file.fd, data)) return fail("cannot write " + (fs::path(folder_) / tmp).string());
  Step(SaveStep::Written);
  // On disk before it takes the record's name: a crash then leaves the old record or the new.
  if (::fsync(file.fd) != 0) return fail("cannot write " + (fs::path(folder_) / tmp).string());
  Step(SaveStep::Synced);
  if (::renameat(dir.fd, tmp.c_str(), dir.fd, name.c_str()) != 0) return fail("cannot replace " + path.string());
  Step(SaveStep::Renamed);
  // The new name on disk too. A folder that cannot be synced (some file systems) still
  // holds the new record.
  ::fsync(dir.fd);
  Step(SaveStep::FolderSynced);
  return true;
}

bool FolderStorage::Remove(const std::string& name, std::string& error) {
  const fs::path path = fs::path(folder_) / name;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) {
    if (!ec || ec == std::errc::no_such_file_or_directory) return true;
    error = "cannot remove " + path.string() + ": " + ec.message();
    return false;
  }
  // A link goes, never what it points to; a folder under the record's name goes whole.
  if (fs::is_directory(st))
    fs::remove_all(path, ec);
  else
    fs::remove(path, ec);
  if (ec) error = "cannot remove " + path.string() + ": " + ec.message();
  return !ec;
}

std::string FolderStorage::UserDataFolder(const std::string& app) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / app).string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / app).string();
  return {};
}

Storage::Result MemoryStorage::Read(const std::string& name, std::string& out, std::string&) {
  auto it = records_.find(name);
  if (it == records_.end()) return Result::Missing;
  out = it->second;
  return Result::Ok;
}

bool MemoryStorage::Write(const std::string& name, const std::string& data, std::string&) {
  records_[name] = data;
  return true;
}

bool MemoryStorage::Remove(const std::string& name, std::string&) {
  records_.erase(name);
  return true;
}

}  // namespace stomp
