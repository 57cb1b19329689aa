// Running the project's tools from tests: a command's exit code and its output, and a
// temporary folder removed at the end of the test.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace stomp::test {

// The macro must not end in a slash: parent_path turns /r/data into /r, but /r/data/ into /r/data.
inline std::string RepoDir() { return std::filesystem::path(STOMP_DATA_DIR).parent_path().string(); }

struct RunResult {
  int code = -1;
  std::string out;  // stdout and stderr together
};

inline RunResult RunCommand(const std::string& cmd) {
  RunResult r;
  // The shell parses the command, so callers have to quote their paths.
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  // A command ended by a signal gives -1, the same as one whose pipe could not be opened.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  // A file that can't be opened reads as an empty string, with no error.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "stomp-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the mutable string. On failure path_ stays empty,
    // which callers can test.
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace stomp::test
