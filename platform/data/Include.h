// Parts of scenes kept in files of their own. In a scene's "objects" or in any object's
// "children", {"include": "path"} stands for the one object written in that file: the file's
// object is spliced in its place before the scene is read, so its ids, references (both ways)
// and the order of its children are exactly those of the same text written inline. A part
// may include other parts, at most kMaxIncludeDepth deep, and never itself.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/data/Json.h"

namespace stomp {

class Content;

inline constexpr int kMaxIncludeDepth = 8;
// Parts spliced into one scene at most, in all (a part included many times over counts each
// time); their text adds up to at most the size limit of one JSON file.
inline constexpr size_t kMaxIncludes = 1024;

// A place in the files as written: the file and the JSON pointer inside it.
struct Written {
  std::string file;
  std::string pointer;
};

// Where the spliced parts of a scene came from.
class Includes {
 public:
  // Where the value at `ptr` of the spliced scene `file` was written.
  Written Origin(const std::string& file, const std::string& ptr) const;
  // The files spliced in, once each, in the order first met.
  std::vector<std::string> Files() const;

 private:
  friend class Splicer;
  struct Piece {
    std::string at;  // pointer of the part's object in the spliced scene
    std::string file;
  };
  std::vector<Piece> parts_;
};

// Replaces every include of the scene `doc` (read from `file`) by the object it names; throws
// DataError naming the file and pointer of a bad include (a path that cannot be read, a file
// that does not hold one object, an include beside other keys, a cycle, nesting too deep).
void SpliceIncludes(Json& doc, const std::string& file, const Content& content, Includes& out);

}  // namespace stomp
