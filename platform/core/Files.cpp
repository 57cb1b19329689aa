/*
 * Reads files whole under a size limit, walks folders and repairs or escapes text. Failures come
 * back as a false result with a reason or through a callback, and the walk uses the error_code
 * forms of the filesystem calls. Whole-file reads go through the counted opener, so they show up
 * in the process-wide count.
 */
#include "platform/core/Files.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace stomp {

namespace fs = std::filesystem;

namespace {
// Atomic because any thread may open files; relaxed order is enough for a bare count that guards
// no other data.
std::atomic<long long> g_filesOpened{0};
}  // namespace

std::ifstream OpenDataFile(const std::string& path) {
  g_filesOpened.fetch_add(1, std::memory_order_relaxed);
  return std::ifstream(path, std::ios::binary);
}

long long DataFilesOpened() { return g_filesOpened.load(std::memory_order_relaxed); }

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
  // stat takes a C string and would stop at the NUL, looking at a different, shorter path.
  if (path.find('\0') != std::string::npos) {
    error = "the path holds a NUL character";
    return false;
  }
  // One look at the file (links followed) tells its kind and its size.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    error = "cannot open";
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "is a folder, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file";
    return false;
  }
  const auto size = static_cast<uintmax_t>(st.st_size);
  if (size > maxBytes) {
    error = "is " + std::to_string(size) + " bytes, above the limit of " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  std::ifstream in = OpenDataFile(path);
  if (!in) {
    error = "cannot open";
    return false;
  }
  // An empty file passes: zero bytes are asked for and zero arrive.
  out.resize(static_cast<size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  // A file that shrank after stat gives fewer bytes and fails here, with `out` already resized.
  if (static_cast<uintmax_t>(in.gcount()) != size) {
    error = "cannot be read";
    return false;
  }
  return true;
}

namespace {
void WalkFrom(const fs::path& root, const fs::path& folder, int depth,
              const std::function<void(const std::string&, const fs::directory_entry&)>& file,
              const std::function<void(const std::string&, const std::string&)>& bad) {
  auto rel = [&root](const fs::path& p) { return p.lexically_relative(root).generic_string(); };
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  // A failed increment sets `ec` and ends the loop; the check after it reports the folder.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // The entry's own status shows whether it is a link; the followed status below shows what it
    // leads to.
    const fs::file_status link = it->symlink_status(sec);
    const fs::file_status st = sec ? link : it->status(sec);
    if (sec && sec != std::errc::no_such_file_or_directory)  // a link to nothing is not a file
      bad(rel(it->path()), "cannot be read (" + sec.message() + ")");
    else if (fs::is_regular_file(st))
      file(rel(it->path()), *it);
    else if (fs::is_directory(st) && !fs::is_symlink(link) && depth < 64)
      WalkFrom(root, it->path(), depth + 1, file, bad);
  }
  // Only this folder's walk ends here; the caller goes on with its next entry. The root is
  // reported as ".".
  if (ec) bad(depth ? rel(folder) : std::string("."), "cannot read this folder (" + ec.message() + ")");
}
}  // namespace

void WalkFolder(const std::string& root,
                const std::function<void(const std::string& rel, const fs::directory_entry& e)>& file,
                const std::function<void(const std::string& rel, const std::string& why)>& bad) {
  WalkFrom(fs::path(root), fs::path(root), 0, file, bad);
}

std::string PointerToken(std::string_view key) {
  std::string s;
  s.reserve(key.size());
  // One pass, so the '~' of an escape is not escaped again: "a/b~c" becomes "a~1b~0c".
  for (char c : key) {
    if (c == '~')
      s += "~0";
    else if (c == '/')
      s += "~1";
    else
      s += c;
  }
  return s;
}

namespace {
// Length of the valid UTF-8 sequence starting at s[i], 0 when it is not one.
size_t Utf8Length(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) return 1;
  // Bytes 0x80 to 0xC1 cannot start a sequence: they are continuation bytes, or leads (C0, C1)
  // that could only be overlong.
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (n == 0 || c > 0xF4 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  if (c == 0xE0 && b(i + 1) < 0xA0) return 0;  // overlong
  if (c == 0xED && b(i + 1) > 0x9F) return 0;  // surrogates
  if (c == 0xF0 && b(i + 1) < 0x90) return 0;  // overlong
  if (c == 0xF4 && b(i + 1) > 0x8F) return 0;  // above U+10FFFF
  return n;
}
}  // namespace

std::string ValidUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8Length(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so a good character after a broken one survives: E2 82 41 gives
      // two U+FFFD and then 'A'.
      ++i;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string CutUtf8(std::string_view s, size_t maxBytes) {
  // Repair comes first because one bad byte grows to three, and the limit must hold for the
  // result.
  std::string v = ValidUtf8(s);
  if (v.size() <= maxBytes) return v;
  // v[end] is the first byte cut off; while it is a continuation byte the cut moves back. "aé" (61
  // C3 A9) cut to 2 bytes gives "a".
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(v[end]) & 0xC0) == 0x80) --end;
  return v.substr(0, end);
}

}  // namespace stomp
