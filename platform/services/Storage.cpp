/*
 * Keeps named blobs as files in one folder and holds the storage object installed for the process.
 * Writing goes through a temporary file that is renamed over the real one, so a failed write
 * leaves the earlier data in place. Failures come back as a result plus an error text.
 */
#include "platform/services/Storage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace stomp {

namespace {
std::unique_ptr<Storage> g_storage;
namespace fs = std::filesystem;
}  // namespace

Storage* Storage::Current() { return g_storage.get(); }
// The previous storage is destroyed here, so pointers obtained earlier from Current() become
// invalid.
void Storage::Install(std::unique_ptr<Storage> storage) { g_storage = std::move(storage); }

Storage::Result FolderStorage::Read(const std::string& name, std::string& out, std::string& error) {
  const fs::path path = fs::path(folder_) / name;
  std::error_code ec;
  // A plainly absent file leaves ec clear and is Missing; a failed check, such as denied access to
  // the folder, is Failed.
  if (!fs::exists(path, ec)) return ec ? (error = ec.message(), Result::Failed) : Result::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return Result::Failed;
  }
  out.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    error = "cannot read " + path.string();
    return Result::Failed;
  }
  return Result::Ok;
}

bool FolderStorage::Write(const std::string& name, const std::string& data, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    error = "cannot make " + folder_ + ": " + ec.message();
    return false;
  }
  const fs::path path = fs::path(folder_) / name;
  // In the same folder as the target, so the rename stays within one file system.
  const fs::path tmp = fs::path(folder_) / (name + ".tmp");
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
      return false;
    }
    out << data;
    // Pushes buffered data out now, so that a full disk shows up before the old file is replaced.
    out.flush();
    if (!out) {
      error = "cannot write " + tmp.string();
      out.close();
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    error = "cannot replace " + path.string() + ": " + ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

bool FolderStorage::Remove(const std::string& name, std::string& error) {
  std::error_code ec;
  // Removing an absent file sets no error, so it counts as success.
  fs::remove(fs::path(folder_) / name, ec);
  if (ec) error = "cannot remove " + (fs::path(folder_) / name).string() + ": " + ec.message();
  return !ec;
}

// With only HOME=/home/u set, app "x" gives /home/u/.local/share/x; with neither variable set the
// result is empty.
std::string FolderStorage::UserDataFolder(const std::string& app) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / app).string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / app).string();
  return {};
}

}  // namespace stomp
