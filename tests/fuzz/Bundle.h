// A bundle: a few files of a data folder in one text, the form of the data reader's
// reproducers and fuzz inputs.
//
//   === project.json
//   {"scenes": [{"name": "S", "path": "scenes/s.json"}]}
//   === scenes/s.json
//   {"objects": []}
//   === templates/out.json -> ../../outside.json
//
// A section starts with a line "=== PATH"; its text runs to the next such line. "-> TARGET"
// makes the entry a symbolic link to TARGET instead (tests only; the fuzzer skips links).
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace stomp::fuzz {

struct BundleEntry {
  std::string path;
  std::string text;
  std::string linkTarget;  // non-empty: a symbolic link
};

inline std::vector<BundleEntry> ParseBundle(std::string_view in) {
  std::vector<BundleEntry> out;
  size_t pos = 0;
  while (pos < in.size()) {
    size_t eol = in.find('\n', pos);
    std::string_view line = in.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
    pos = eol == std::string_view::npos ? in.size() : eol + 1;
    if (line.substr(0, 4) == "=== ") {
      BundleEntry e;
      std::string_view head = line.substr(4);
      if (auto arrow = head.find(" -> "); arrow != std::string_view::npos) {
        e.linkTarget = std::string(head.substr(arrow + 4));
        head = head.substr(0, arrow);
      }
      e.path = std::string(head);
      out.push_back(std::move(e));
    } else if (!out.empty()) {
      out.back().text.append(line);
      if (eol != std::string_view::npos) out.back().text += '\n';
    }
  }
  return out;
}

// A path the bundle may write: relative, short, plain characters, no "." or ".." parts.
inline bool PlainPath(const std::string& p) {
  if (p.empty() || p.size() > 96 || p.front() == '/' || p.back() == '/') return false;
  for (char c : p)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/')) return false;
  for (const auto& part : std::filesystem::path(p))
    if (part == "." || part == ".." || part.empty()) return false;
  return p.find("//") == std::string::npos;
}

// Writes the bundle's files into `dir` (made as needed); false when an entry is not plain.
inline bool WriteBundle(const std::vector<BundleEntry>& entries, const std::filesystem::path& dir, bool links) {
  namespace fs = std::filesystem;
  for (const BundleEntry& e : entries) {
    if (!PlainPath(e.path)) return false;
    fs::path p = dir / e.path;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) return false;
    fs::remove(p, ec);
    if (!e.linkTarget.empty()) {
      if (!links) continue;
      fs::create_symlink(e.linkTarget, p, ec);
      if (ec) return false;
      continue;
    }
    std::ofstream out(p, std::ios::binary);
    out.write(e.text.data(), static_cast<std::streamsize>(e.text.size()));
    if (!out) return false;
  }
  return true;
}

}  // namespace stomp::fuzz
