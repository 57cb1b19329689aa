// The one reader and writer over the registry's field kinds: every form reads back what it
// wrote, numbers keep to their field's width, and errors keep their words.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/data/Codec.h"
#include "platform/scene/Engine.h"
#include "support/Fixture.h"

namespace stomp {
namespace kinds_test {
// The gap between 1 and 7 matters: 3 fits the underlying type but has no name, so reading it must
// fail instead of being cast.
enum class Shade : uint8_t { Light = 1, Dark = 7 };
// Has no EnumNames entry, so it travels as a bare whole number (B is 1) and the text "A" is
// refused.
enum class Plain : int16_t { A, B };
}  // namespace kinds_test

// A specialisation has to stand in the namespace of its template and before the first use of
// Codec<Shade>, which is why kinds_test closes here and opens again below.
template <>
struct EnumNames<kinds_test::Shade> {
  using S = kinds_test::Shade;
  // The order of the entries is also the order in which the error for a bad value lists the names.
  static constexpr std::pair<const char*, S> values[] = {{"Light", S::Light}, {"Dark", S::Dark}};
};

namespace kinds_test {
namespace {

struct Row {
  int count = 0;
  std::vector<float> weights;
  Shade shade = Shade::Light;
  // The keys given here are the only ones a Row accepts: "cout" in place of "count" is reported as
  // an unknown field.
  static void Reflect(StructBuilder<Row>& b) {
    b.Field("count", &Row::count).Field("weights", &Row::weights).Field("shade", &Row::shade);
  }
  bool operator==(const Row&) const = default;
};

template <class T>
T ReadBack(const std::string& text) {
  ReadContext ctx;
  // File and pointer become the start of an error text: "case.json: /v: ...", with deeper parts
  // appended, such as /v/1 for the second array element.
  ctx.file = "case.json";
  T v{};
  Codec<T>::Read(v, Json::parse(text), ctx, "/v");
  return v;
}

template <class T>
std::string Written(const T& v) {
  WriteContext w;
  return Codec<T>::Write(v, w).dump();
}

template <class T>
std::string ErrorOf(const std::string& text) {
  // The value read is dropped, since only the message counts. Exceptions other than DataError pass
  // through and fail the test.
  try {
    ReadBack<T>(text);
  } catch (const DataError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Kinds, EveryFormReadsBackWhatItWrote) {
  EXPECT_EQ(Written(ReadBack<int8_t>("-128")), "-128");
  EXPECT_EQ(Written(ReadBack<uint8_t>("255")), "255");
  EXPECT_EQ(Written(ReadBack<int64_t>("-9223372036854775808")), "-9223372036854775808");
  // The largest 64-bit value shows that integers do not go through a double, which would round it
  // to 18446744073709551616.
  EXPECT_EQ(Written(ReadBack<uint64_t>("18446744073709551615")), "18446744073709551615");
  EXPECT_EQ(ReadBack<int>("3.0"), 3);  // a whole number written as a decimal
  EXPECT_EQ(ReadBack<double>("0.1"), 0.1);
  EXPECT_EQ(Written(ReadBack<Shade>("\"Dark\"")), "\"Dark\"");
  // An enum with names still accepts its number when read, but is written back by name.
  EXPECT_EQ(ReadBack<Shade>("7"), Shade::Dark);
  EXPECT_EQ(Written(ReadBack<Plain>("1")), "1");
  EXPECT_EQ(Written(ReadBack<std::vector<Vector3>>("[[1,2,3],[4,5,6]]")), "[[1.0,2.0,3.0],[4.0,5.0,6.0]]");
  // The keys come out sorted because std::map orders them, not because the text did.
  EXPECT_EQ(Written(ReadBack<std::map<std::string, int>>(R"({"b":2,"a":1})")), R"({"a":1,"b":2})");
  Row row = ReadBack<Row>(R"({"count": 4, "weights": [0.5], "shade": "Dark"})");
  EXPECT_EQ(row, (Row{4, {0.5f}, Shade::Dark}));
  EXPECT_EQ(ReadBack<Row>(Written(row)), row);
  using Values = std::map<std::string, Value>;
  Values p = ReadBack<Values>(R"({"level": 3, "text": "Hi", "big": true, "scale": 1.5})");
  // std::get throws if another alternative is held, so this also proves that 3 was stored as an
  // int and not as a floating-point number.
  EXPECT_EQ(std::get<int>(p["level"]), 3);
  EXPECT_EQ(std::get<std::string>(p["text"]), "Hi");
  EXPECT_EQ(Written(p), R"({"big":true,"level":3,"scale":1.5,"text":"Hi"})");
}

TEST(Kinds, ErrorsNameThePointerAndTheForm) {
  struct Case {
    std::string got, wanted;
  } cases[] = {
      {ErrorOf<int8_t>("300"), "case.json: /v: expected a whole number in -128..127, got 300"},
      {ErrorOf<uint16_t>("-1"), "case.json: /v: expected a whole number in 0..65535, got -1"},
      {ErrorOf<int>("2.5"), "case.json: /v: expected a whole number, got 2.5"},
      {ErrorOf<float>("1e300"), "case.json: /v: expected a finite number, got 1e+300"},
      {ErrorOf<Shade>("3"), "case.json: /v: expected one of \"Light\", \"Dark\", got 3"},
      {ErrorOf<Plain>("\"A\""), "case.json: /v: expected a whole number, got \"A\""},
      {ErrorOf<std::vector<int>>("{}"), "case.json: /v: expected an array, got {}"},
      {ErrorOf<std::vector<int>>("[1, \"x\"]"), "case.json: /v/1: expected a number, got \"x\""},
      {ErrorOf<Row>(R"({"cout": 1})"), "case.json: /v/cout: unknown field 'cout'"},
      {ErrorOf<std::map<std::string, Value>>(R"({"x": [1]})"),
       "case.json: /v/x: expected a number, a bool or a string, got [1]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.wanted);
}

TEST(Kinds, ANumberFieldIsReadThroughTheRegistry) {
  test::Fixture f;
  GameObject* g =
      f.BuildOne(R"({"name": "A", "components": [{"type": "Probe", "speed": 2.5, "count": -4, "label": "x"}]})");
  Component* probe = g->components().back().get();
  const TypeInfo* t = TypeRegistry::Get().Of(*probe);
  // An assertion, because the pointer is dereferenced in the lines that follow.
  ASSERT_NE(t, nullptr);
  double v = 0;
  ASSERT_TRUE(NumberFieldValue(*t->FindField("speed"), *probe, v));
  EXPECT_DOUBLE_EQ(v, 2.5);
  ASSERT_TRUE(NumberFieldValue(*t->FindField("count"), *probe, v));
  // The field holds an integer, and the caller still gets it through the same double.
  EXPECT_DOUBLE_EQ(v, -4);
  // A string field is turned down by the return value, without an exception.
  EXPECT_FALSE(NumberFieldValue(*t->FindField("label"), *probe, v));
}

}  // namespace
}  // namespace kinds_test
}  // namespace stomp
