#include "platform/data/JsonRead.h"

#include <unordered_set>
#include <vector>

#include "platform/data/Context.h"

namespace stomp {

namespace {

// Builds the document from the parser's events with an explicit stack (no recursion),
// appending object members without the ordered map's linear lookup.
class DomBuilder {
 public:
  DomBuilder(Json& root, const std::string& file) : root_(root), file_(file) {}

  bool null() { return Put(Json(nullptr)) != nullptr; }
  bool boolean(bool v) { return Put(Json(v)) != nullptr; }
  bool number_integer(Json::number_integer_t v) { return Put(Json(v)) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)) != nullptr; }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(Json(v)) != nullptr; }
  bool string(Json::string_t& v) { return Put(Json(std::move(v))) != nullptr; }
  bool binary(Json::binary_t&) { return Fail(Pointer(), "binary values are not JSON"); }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(Json::string_t& k) {
    Frame& f = stack_.back();
    // Stored before the duplicate check so that Pointer() names the repeated key; Put later files
    // the value under it.
    f.key = k;
    auto& members = f.node->get_ref<Json::object_t&>();
    // Few members: a scan is cheapest; many: a set keeps the check linear overall.
    if (members.size() < 8) {
      for (const auto& m : members)
        if (m.first == f.key) return Fail(Pointer(), "the key '" + ValidUtf8(f.key) + "' is written twice");
    } else {
      // Reached first at the ninth key: the set takes the eight members already present, and from
      // then on each key adds only itself.
      if (f.seen.empty())
        for (const auto& m : members) f.seen.insert(m.first);
      if (!f.seen.insert(f.key).second) return Fail(Pointer(), "the key '" + ValidUtf8(f.key) + "' is written twice");
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& ex) {
    if (!error_.empty()) return false;
    std::string what = ex.what();
    // Drops the library's prefix: "[json.exception.parse_error.101] parse error ..." becomes
    // "parse error ...".
    if (auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    if (ex.id == 406)  // a number beyond the range of a double
      return Fail(Pointer(), "a number out of range: " + CutUtf8(token, 40));
    error_ = file_ + ": invalid JSON: " + ValidUtf8(what) + " (at " + Pointer() + ")";
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  struct Frame {
    // Points into the parent's container. It stays valid because a parent gets its next element,
    // and may reallocate, only after this frame is popped.
    Json* node;
    std::string key;  // objects: the key of the member being read
    std::unordered_set<std::string> seen;
  };

  // Stores a finished value or a still empty container and returns its address in the tree. With
  // no frame open the value is the root; inside an object, key() must have run first.
  Json* Put(Json v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = stack_.back();
    if (f.node->is_array()) {
      auto& a = f.node->get_ref<Json::array_t&>();
      a.push_back(std::move(v));
      return &a.back();
    }
    // The ordered map is a vector of members underneath; duplicates were refused in key().
    auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(f.node->get_ref<Json::object_t&>());
    members.emplace_back(f.key, std::move(v));
    return &members.back().second;
  }

  bool Open(Json empty) {
    // Tested before the push: 512 open levels are accepted and the next one fails.
    if (stack_.size() >= kMaxJsonDepth)
      return Fail(Pointer(), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects");
    Json* j = Put(std::move(empty));
    stack_.push_back(Frame{j, {}, {}});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  // The pointer of the value being read: frames below the top already hold their child.
  std::string Pointer() const {
    std::string p;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Frame& f = stack_[i];
      if (f.node->is_array()) {
        size_t n = f.node->size();
        p += '/';
        // In {"a":[1,2,x the array is on top with two elements, so the value being read is /a/2.
        // In {"a":[1,{"b":x it already holds the open object as its second element, hence n - 1
        // and /a/1/b.
        p += std::to_string(i + 1 < stack_.size() && n > 0 ? n - 1 : n);
      } else if (i + 1 < stack_.size() || !f.key.empty()) {
        p += '/';
        p += PointerToken(f.key);
      }
    }
    return p.empty() ? "/" : p;
  }

  bool Fail(const std::string& pointer, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": " + pointer + ": " + what;
    return false;
  }

  Json& root_;
  const std::string& file_;
  std::vector<Frame> stack_;
  std::string error_;
};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& file) {
  Json root;
  DomBuilder b(root, file);
  bool ok = Json::sax_parse(text.data(), text.data() + text.size(), &b, Json::input_format_t::json, true);
  if (!ok || !b.error().empty()) throw DataError(b.error().empty() ? file + ": invalid JSON" : b.error());
  return root;
}

}  // namespace stomp
