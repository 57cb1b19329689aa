/*
 * Turns JSON text into an InputScript under strict checks. ReadInputScript loads a file and hands
 * its text to ParseInputScript, which picks one of two forms: a bare array goes straight to
 * ParseEvents, while an object goes to ParseRecording, which reads the run's settings and then
 * passes its "events" array to the same ParseEvents. Each error carries a JSON pointer to the
 * value in hand, so the message names the file and the place. The checks depend on Expected and
 * Fail throwing, because the lines after them use the value as already proven.
 */
#include "platform/input/InputScript.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/data/Context.h"
#include "platform/data/JsonRead.h"
#include "platform/services/Clock.h"

namespace stomp {

namespace {

// The result points into the parsed document and lives no longer than it; null means the key is
// absent. A key holding a JSON null still gives a pointer, so "x": null is an error and not a
// default.
const Json* Member(const Json& e, const char* key) {
  auto it = e.find(key);
  return it == e.end() ? nullptr : &*it;
}

std::string TextOf(const Json* v, const ReadContext& ctx, const std::string& ptr, const char* expected) {
  if (!v->is_string()) ctx.Expected(ptr, expected, *v);
  return v->get<std::string>();
}

float Coordinate(const Json* v, const ReadContext& ctx, const std::string& ptr) {
  // A missing coordinate means the middle of the screen, so an "up" without x and y lifts at (0.5,
  // 0.5).
  if (!v) return 0.5f;
  if (!v->is_number()) ctx.Expected(ptr, "a number (0..1 of the screen)", *v);
  // The range test below is written as a negation because NaN fails every comparison and so is
  // refused too.
  double d = v->get<double>();
  // Off-screen positions are legal (a finger dragged past the edge), within reason.
  if (!(std::fabs(d) <= 1e6)) ctx.Expected(ptr, "a finite number (0..1 of the screen)", *v);
  return static_cast<float>(d);
}

}  // namespace

namespace {

// `at` is the JSON pointer of the array itself: with "" the fourth event is reported as "/3", with
// "/events" as "/events/3".
std::vector<ScriptedEvent> ParseEvents(const Json& script, const ReadContext& ctx, const std::string& at) {
  if (!script.is_array()) ctx.Expected(at.empty() ? "/" : at, "an array of input events", script);
  std::vector<ScriptedEvent> out;
  out.reserve(script.size());
  for (size_t i = 0; i < script.size(); ++i) {
    const Json& e = script[i];
    std::string p = at + "/" + std::to_string(i);
    if (!e.is_object()) ctx.Expected(p, "an event object {\"frame\": N, ...}", e);
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string& k = it.key();
      // Without this check a misspelt optional key would be dropped silently: "fingr": 1 would
      // play as the primary pointer.
      if (k != "frame" && k != "pointer" && k != "x" && k != "y" && k != "finger" && k != "key" && k != "state")
        ctx.Fail(p + "/" + PointerToken(k),
                 "unknown key '" + k + "' of an input event (frame, pointer, x, y, finger, key, state)");
    }
    const Json* frame = Member(e, "frame");
    if (!frame) ctx.Expected(p, "an event with an integer \"frame\"", e);
    // A number written 10.0 is a float and is refused. Values above INT64_MAX are tested as
    // unsigned, since they do not fit the signed frame field.
    if (!frame->is_number_integer() || frame->get<long long>() < 0 ||
        (frame->is_number_unsigned() && frame->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)))
      ctx.Expected(p + "/frame", "a whole frame number, 0 or more", *frame);
    ScriptedEvent se;
    se.frame = frame->get<long long>();
    InputEvent& ev = se.event;
    const Json* pointer = Member(e, "pointer");
    const Json* key = Member(e, "key");
    if (pointer && key) ctx.Fail(p, "an event is either a \"pointer\" or a \"key\" event, not both");
    if (pointer) {
      std::string s = TextOf(pointer, ctx, p + "/pointer", "\"down\", \"up\" or \"move\"");
      if (s == "down")
        ev.kind = InputEvent::Kind::PointerDown;
      else if (s == "up")
        ev.kind = InputEvent::Kind::PointerUp;
      else if (s == "move")
        ev.kind = InputEvent::Kind::PointerMove;
      else
        ctx.Expected(p + "/pointer", "\"down\", \"up\" or \"move\"", *pointer);
      // A field of the other kind of event is an error, here and in the key branch, so a mixed-up
      // event is not half obeyed.
      if (Member(e, "state")) ctx.Fail(p + "/state", "\"state\" belongs to key events");
      ev.position = {Coordinate(Member(e, "x"), ctx, p + "/x"), Coordinate(Member(e, "y"), ctx, p + "/y")};
      if (const Json* finger = Member(e, "finger")) {
        if (!finger->is_number_integer() || finger->get<long long>() < 0 || finger->get<long long>() > 1)
          ctx.Expected(p + "/finger", "0 (the playing pointer) or 1 (a second finger)", *finger);
        ev.finger = finger->get<int>();
      }
    } else if (key) {
      std::string k = TextOf(key, ctx, p + "/key", "a key name such as \"Space\"");
      ev.key = KeyFromName(k);
      if (ev.key == KeyCode::None) ctx.Fail(p + "/key", "unknown key " + Describe(*key));
      std::string st = "down";
      if (const Json* state = Member(e, "state")) st = TextOf(state, ctx, p + "/state", "\"down\" or \"up\"");
      // The default "down" passes this test, so e["state"] is reached only when the key exists; a
      // lookup in a const object must not miss.
      if (st != "down" && st != "up") ctx.Expected(p + "/state", "\"down\" or \"up\"", e["state"]);
      if (Member(e, "x") || Member(e, "y")) ctx.Fail(p, "\"x\" and \"y\" belong to pointer events");
      if (Member(e, "finger")) ctx.Fail(p + "/finger", "\"finger\" belongs to pointer events");
      ev.kind = st == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    } else {
      ctx.Fail(p, "expected a \"pointer\" or \"key\" event");
    }
    // Events keep the script's order and their frames need not rise: 10, 90, 5 comes out as 10,
    // 90, 5.
    out.push_back(se);
  }
  return out;
}

// A recorded run's progress: {"name": whole number, ...}, names of letters, digits and '_'.
std::vector<std::pair<std::string, long long>> ParseProgress(const Json& p, const ReadContext& ctx) {
  if (!p.is_object()) ctx.Expected("/progress", "an object of names and whole numbers", p);
  std::vector<std::pair<std::string, long long>> out;
  for (auto it = p.begin(); it != p.end(); ++it) {
    const std::string& k = it.key();
    const std::string at = "/progress/" + PointerToken(k);
    bool plain = !k.empty();
    // The cast matters: isalnum is undefined for a negative char, which a byte of non-ASCII UTF-8
    // can be.
    for (char c : k) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!plain) ctx.Fail(at, "a progress name is letters, digits and '_'");
    if (!it->is_number_integer() || it->get<long long>() < INT32_MIN || it->get<long long>() > INT32_MAX)
      ctx.Expected(at, "a whole number", *it);
    out.emplace_back(k, it->get<long long>());
  }
  return out;
}

// The recorded form: {"seed": N, "scene": "name", "date": "YYYY-MM-DD", "progress": {...},
// "events": [...]}.
InputScript ParseRecording(const Json& doc, const ReadContext& ctx) {
  // Looked up before the unknown-key check, so that a lone event object such as {"frame": 10} is
  // told which two forms are accepted, not that "frame" is unknown.
  const Json* events = Member(doc, "events");
  if (!events) ctx.Expected("/", "an array of input events (or a recorded run with \"events\")", doc);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k != "seed" && k != "scene" && k != "date" && k != "progress" && k != "events")
      ctx.Fail("/" + PointerToken(k),
               "unknown key '" + k + "' of a recorded run (seed, scene, date, progress, events)");
  }
  InputScript s;
  if (const Json* seed = Member(doc, "seed")) {
    // The parser stores whole numbers without a minus sign as unsigned, so this refuses -1 and 7.0
    // while keeping all 64 bits of a large seed.
    if (!seed->is_number_unsigned()) ctx.Expected("/seed", "a whole number 0..18446744073709551615", *seed);
    s.seed = seed->get<uint64_t>();
  }
  if (const Json* scene = Member(doc, "scene")) s.scene = TextOf(scene, ctx, "/scene", "a scene name");
  if (const Json* date = Member(doc, "date")) {
    s.date = TextOf(date, ctx, "/date", "a date YYYY-MM-DD");
    if (!Clock::IsDate(*s.date)) ctx.Expected("/date", "a date YYYY-MM-DD", *date);
  }
  // An empty object gives a present but empty list, which stays distinct from a run that has no
  // "progress" at all.
  if (const Json* progress = Member(doc, "progress")) s.progress = ParseProgress(*progress, ctx);
  s.events = ParseEvents(*events, ctx, "/events");
  return s;
}

}  // namespace

InputScript ParseInputScript(std::string_view text, const std::string& file) {
  Json script = ParseJsonText(text, file);
  ReadContext ctx;
  ctx.file = file;
  // Everything but an object goes on to ParseEvents, which refuses a string, a number or null with
  // its own message.
  if (script.is_object()) return ParseRecording(script, ctx);
  InputScript s;
  s.events = ParseEvents(script, ctx, "");
  return s;
}

InputScript ReadInputScript(const std::string& path) {
  std::string text, error;
  // A file that cannot be read is reported at the root pointer "/", in the same form as a parse
  // error.
  if (!ReadWholeFile(path, kMaxJsonFileBytes, text, error)) throw DataError(path + ": /: " + error);
  return ParseInputScript(text, path);
}

}  // namespace stomp
