/*
 * Replaces each include in a scene by the object its file holds, and records where every part
 * landed so that Origin can map a pointer of the spliced scene back to the file written. Objects
 * walks a list, Object either splices an include or descends into children, and Splice reads a
 * part and recurses into it before putting it in place. Two pointers travel together: `local`
 * inside the file being read, `spliced` inside the whole scene.
 */
#include "platform/data/Include.h"

#include <algorithm>

#include "platform/core/Files.h"
#include "platform/data/Content.h"
#include "platform/data/Context.h"

namespace stomp {

Written Includes::Origin(const std::string& file, const std::string& ptr) const {
  const Piece* best = nullptr;
  for (const Piece& p : parts_) {
    // The match must end at a token boundary. With a part at "/objects/2", "/objects/2/name" lies
    // under it and maps to "/name", but "/objects/20" does not.
    bool under = ptr.compare(0, p.at.size(), p.at) == 0 && (ptr.size() == p.at.size() || ptr[p.at.size()] == '/');
    // A part spliced inside another comes later: of two at the same place, the inner one.
    if (under && (!best || p.at.size() >= best->at.size())) best = &p;
  }
  // No part covers the pointer, so it was written in the scene's own file.
  if (!best) return {file, ptr};
  return {best->file, ptr.substr(best->at.size())};
}

std::vector<std::string> Includes::Files() const {
  std::vector<std::string> out;
  for (const Piece& p : parts_)
    if (std::find(out.begin(), out.end(), p.file) == out.end()) out.push_back(p.file);
  return out;
}

class Splicer {
 public:
  Splicer(const Content& content, Includes& out, const std::string& scene) : content_(content), out_(out) {
    // The scene opens the chain, so a part that includes the scene itself is caught as a cycle.
    chain_.push_back(scene);
  }

  // The objects of an array (a scene's "objects", an object's "children") written in `file`
  // at `local`, found at `spliced` in the scene.
  void Objects(Json& list, const std::string& file, const std::string& local, const std::string& spliced) {
    if (!list.is_array()) return;  // the reader reports it
    for (size_t i = 0; i < list.size(); ++i) {
      std::string token = "/";
      token += std::to_string(i);
      Object(list[i], file, local + token, spliced + token);
    }
  }

 private:
  void Object(Json& j, const std::string& file, const std::string& local, const std::string& spliced) {
    if (!j.is_object()) return;
    if (j.contains("include")) {
      Splice(j, file, local, spliced);
      return;
    }
    if (auto ch = j.find("children"); ch != j.end()) Objects(*ch, file, local + "/children", spliced + "/children");
  }

  void Splice(Json& j, const std::string& file, const std::string& local, const std::string& spliced) {
    ReadContext ctx;
    ctx.file = file;
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "include")
        ctx.Fail(local + "/" + PointerToken(it.key()),
                 "an include {\"include\": \"path\"} stands alone: the part's keys are written in its file");
    const Json& path = j["include"];
    if (!path.is_string()) ctx.Expected(local + "/include", "a path string", path);
    const std::string rel = path.get<std::string>();
    if (std::find(chain_.begin(), chain_.end(), rel) != chain_.end()) {
      std::string cycle;
      for (const std::string& c : chain_) cycle += c + " -> ";
      ctx.Fail(local + "/include", "\"" + rel + "\" includes itself (" + cycle + rel + ")");
    }
    // The chain counts the scene too: at size 8 it holds the scene and 7 parts, so an eighth level
    // is still accepted; at 9 the next is refused.
    if (static_cast<int>(chain_.size()) > kMaxIncludeDepth)
      ctx.Fail(local + "/include", "includes nested deeper than " + std::to_string(kMaxIncludeDepth) + " files");
    if (out_.parts_.size() >= kMaxIncludes)
      ctx.Fail(local + "/include", "more than " + std::to_string(kMaxIncludes) + " parts included in one scene");
    size_t bytes = 0;
    Json part = content_.ReadJsonFile(rel, file, local + "/include", &bytes);
    // A part included over and over must not make a scene larger than one file may be.
    bytes_ += bytes;
    if (bytes_ > kMaxJsonFileBytes)
      ctx.Fail(local + "/include",
               "the parts included in one scene exceed " + std::to_string(kMaxJsonFileBytes >> 20) + " MiB in all");
    if (!part.is_object()) {
      ReadContext at;
      at.file = rel;
      at.Expected("", "one object to stand for the include at " + file + ": " + local, part);
    }
    // Dropped before the nested include is handled, because Splice refuses any key beside
    // "include".
    if (auto mark = part.find("generated"); mark != part.end() && mark->is_string()) part.erase(mark);
    // Recorded before anything nested, so outer parts precede inner ones; Origin relies on this
    // order when both sit at the same pointer.
    out_.parts_.push_back({spliced, rel});
    chain_.push_back(rel);
    if (auto ch = part.find("children"); ch != part.end()) Objects(*ch, rel, "/children", spliced + "/children");
    // The part is itself an include: the inner object takes the same place in the scene, and its
    // pointer in this file is the root.
    if (part.contains("include")) Splice(part, rel, "", spliced);
    // Only files still open count as a cycle, so siblings may include the same part.
    chain_.pop_back();
    // Done last, as `path` refers into the object overwritten here.
    j = std::move(part);
  }

  const Content& content_;
  Includes& out_;
  std::vector<std::string> chain_;  // the scene, then the parts being spliced, outermost first
  size_t bytes_ = 0;                // the text of the parts spliced so far
};

void SpliceIncludes(Json& doc, const std::string& file, const Content& content, Includes& out) {
  Splicer s(content, out, file);
  if (doc.is_array()) {
    // A document that is a bare array has its objects at "/0", "/1" and so on, hence the empty
    // pointers.
    s.Objects(doc, file, "", "");
  } else if (doc.is_object()) {
    if (auto objects = doc.find("objects"); objects != doc.end()) s.Objects(*objects, file, "/objects", "/objects");
  }
}

}  // namespace stomp
