// The project checker: reads a whole data folder the way the game does (project.json, every
// scene, template, resource and asset they name) without running a frame, and reports every
// error, not only the first.
//
// Each file is checked on its own. After an error the faulty value is taken out of a copy
// of the file and the file is read again, so independent errors all show; an error inside
// the subtree of one already reported is its consequence and is not repeated. Errors inside
// other files are reported when that file is checked. A file is read again at most 500
// times, and fewer when it is large (256 MiB of text in all); a warning says so when the
// check of a file stopped before its last error.
#pragma once

#include <string>
#include <vector>

namespace stomp {

struct CheckReport {
  std::vector<std::string> errors;    // "file: /pointer: message"
  std::vector<std::string> warnings;  // "file: warning: ..."
  int filesRead = 0;
};

CheckReport CheckDataFolder(const std::string& dataDir);

}  // namespace stomp
