// Large and deep level data: rejected with the file and pointer, without deep recursion
// and in time linear in the text (no timing here: the cases are sized so that the former
// quadratic and recursive reader would not finish or would overflow its stack).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/Content.h"
#include "platform/data/JsonRead.h"
#include "platform/render/Texture.h"
#include "support/Fixture.h"

namespace stomp {
namespace limits_test {
namespace {

// Runs text through both stages, parsing and then scene building, under one file name. A DataError
// from either stage yields its message, and the caller need not know which of them refused the
// text.
std::string ErrorOf(const std::string& text) {
  test::Fixture f;
  try {
    Json doc = ParseJsonText(text, "scenes/big.json");
    f.content().BuildScene(f.engine(), doc, "scenes/big.json");
  } catch (const DataError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(DataLimits, HugeAndDeepDocumentsAreRefusedWithTheirPointer) {
  // All 160000 keys differ and none is known, so looking for repeated keys has to cope with a very
  // wide object before the first unknown one, k0, is reported.
  std::string manyKeys = R"({"objects": [{"name": "A")";
  for (int i = 0; i < 160000; ++i) manyKeys += ", \"k" + std::to_string(i) + "\": 1";
  manyKeys += "}]}";
  std::string deepValue = std::string(80000, '[') + std::string(80000, ']');
  std::string deepObjects;
  // Each round opens an object and an array, so 20000 rounds nest 40000 levels, far beyond the
  // limit of 512.
  for (int i = 0; i < 20000; ++i) deepObjects += R"({"name": "N", "children": [)";
  deepObjects += "{}";
  for (int i = 0; i < 20000; ++i) deepObjects += "]}";
  // The deep array is listed twice because one row looks for its pointer and the other for the
  // stated limit.
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {manyKeys, "scenes/big.json: /objects/0/k0: unknown key 'k0' of an object"},
      {deepValue, "scenes/big.json: /0/0/0/0/0/0/0/0/0/0"},
      {deepValue, "nested deeper than 512 levels of arrays and objects"},
      {"{\"objects\": [" + deepObjects + "]}", "scenes/big.json: /objects/0/children/0/children/0/children/0"},
      {R"({"objects": [{"name": "A", "position": [1, 2, 3e39]}]})",
       "scenes/big.json: /objects/0/position/2: expected a finite number, got 3e+39"},
      {R"({"objects": [{"name": "A", "position": [1, 2, 3], "position": [1, 2, 3]}]})",
       "scenes/big.json: /objects/0/position: the key 'position' is written twice"},
      {R"({"objects": [{"name": "A"}]} x)", "scenes/big.json: invalid JSON: "},
  };
  for (const Case& c : cases) {
    std::string msg = ErrorOf(c.text);
    // A substring is enough, since deep pointers are long and the tail of a syntax error is not
    // fixed here. The output is cut to 300 characters for the same reason.
    EXPECT_NE(msg.find(c.message), std::string::npos) << "got: " << msg.substr(0, 300) << "\nwanted: " << c.message;
  }
}

TEST(DataLimits, TheParserKeepsOrderAndValues) {
  // Key "b" stays ahead of "a", so objects keep the order of the text instead of sorting. The last
  // number needs all 64 unsigned bits.
  Json j = ParseJsonText(R"({"b": [1, -2, 3.5, "x", null, true], "a": {"k": {}}, "c": 18446744073709551615})", "t");
  EXPECT_EQ(j.dump(), R"({"b":[1,-2,3.5,"x",null,true],"a":{"k":{}},"c":18446744073709551615})");
  std::string wide = "{";
  // The first key gets no comma: i = 0 adds "0": 0, and i = 1 adds a comma and then "1": 1.
  for (int i = 0; i < 1000; ++i) wide += (i ? ", \"" : "\"") + std::to_string(i) + "\": " + std::to_string(i);
  Json w = ParseJsonText(wide + "}", "t");
  ASSERT_EQ(w.size(), 1000u);
  EXPECT_EQ(w["999"], 999);
  // Sorting or hashing the keys for a quick lookup must not change which one comes first.
  EXPECT_EQ(w.begin().key(), "0");
}

TEST(DataLimits, MessagesStayValidUtf8) {
  struct Case {
    std::string in, valid;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"cut \xC3", "cut \xEF\xBF\xBD"},
      {"\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong '/'
  };
  // In these cases every offending byte becomes its own replacement character, so the three bytes
  // of a surrogate give three of them.
  for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.in), c.valid) << c.in;
  // The limit counts bytes: "a" and the first accented letter take 3, the second would end at byte
  // 5, so it is dropped whole instead of being split at 4.
  EXPECT_EQ(CutUtf8("a\xC3\xA9\xC3\xA9", 4), "a\xC3\xA9");
  EXPECT_EQ(std::string(DataError("bad \xC3").what()), "bad \xEF\xBF\xBD");
}

TEST(DataLimits, AnImageAboveTheSizeLimitIsRefusedFromItsHeader) {
  // A PNG header claiming 5000 x 5000 pixels; no pixel data follows.
  const unsigned char header[] = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                  0,    0x13, 0x88, 0,   0,    0x13, 0x88, 8,    6, 0, 0, 0,  0,   0,   0,   0};
  auto file = std::filesystem::temp_directory_path() / "stomp_huge_header.png";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before LoadPNG opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  Log::SetEcho(false);
  // Emptied first so that the refusal is the only line in the log and can be read at index 0.
  Log::Clear();
  EXPECT_FALSE(Texture::LoadPNG(file.string()));
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].text.find("is 5000x5000 pixels, above the limit of 4096 per side"), std::string::npos)
      << Log::Lines()[0].text;
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace limits_test
}  // namespace stomp
