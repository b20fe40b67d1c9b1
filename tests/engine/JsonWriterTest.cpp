// JsonWriter: its text is byte for byte what Json::Dump writes for the same tree, over numbers,
// strings (control characters, invalid UTF-8) and nesting at every indent, and a cleared writer
// keeps its buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/JsonWriter.h"

namespace ostrel::test {
namespace {

std::string Written(const Json& value, int indent = -1) {
  JsonWriter w(indent);
  w.Write(value);
  return w.text();
}

std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

TEST(JsonWriterTest, NumbersAreWrittenAsTheTreeDumpsThem) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> numbers = {0.0,
                                       -0.0,
                                       1,
                                       -1,
                                       3.0,
                                       0.1,
                                       0.5,
                                       -2.5,
                                       1.0 / 3,
                                       2.0 / 3,
                                       100.25,
                                       123.456,
                                       1e-5,
                                       1e-4,
                                       0.001,
                                       1e-7,
                                       1.5e-10,
                                       5e-324,
                                       std::numeric_limits<double>::min(),
                                       -std::numeric_limits<double>::min(),
                                       std::numeric_limits<double>::max(),
                                       1e15,
                                       1e16,
                                       1e17 + 0.0,
                                       1e21,
                                       1e300,
                                       -1e300,
                                       123456789012345680000.0,
                                       9007199254740993.0,
                                       4503599627370495.5,
                                       9223372036854775807.0,   // 2^63: past int64, written as a float
                                       -9223372036854775808.0,  // -2^63: the lowest int64
                                       static_cast<double>(0.1f),
                                       static_cast<double>(3.14159f),
                                       static_cast<double>(1e-5f),
                                       1234567.125,
                                       0.30000000000000004,
                                       std::nan(""),
                                       inf,
                                       -inf};
  for (double v : numbers) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Written(Json(v)), Json(v).Dump());
  }
  // Any bit pattern: subnormals, huge exponents, NaN payloads.
  std::mt19937_64 random(7);
  for (int i = 0; i < 4000; ++i) {
    const uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (i % 2) v = std::ldexp(static_cast<double>(bits >> 11), static_cast<int>(bits % 80) - 60);
    ASSERT_EQ(Written(Json(v)), Json(v).Dump()) << v;
  }
}

TEST(JsonWriterTest, StringsAreEscapedAsTheTreeDumpsThem) {
  std::string everyAscii;
  for (int c = 0; c < 0x80; ++c) everyAscii += static_cast<char>(c);
  const std::vector<std::string> strings = {
      "",
      "plain",
      "q\"uote \\ back/slash",
      everyAscii,
      std::string("nul\0inside", 10),
      "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",  // two, three and four bytes
      "\x7F",
      "\x80",              // a lone continuation byte
      "a\xBF\x80z",        // two of them
      "\xC0\x80",          // overlong NUL
      "\xC1\xBF",          // overlong
      "\xE0\x80\x80",      // overlong three bytes
      "\xE0\xA0\x80",      // lowest three-byte sequence
      "\xED\xA0\x80",      // a surrogate
      "\xED\x9F\xBF",      // just below the surrogates
      "\xF0\x80\x80\x80",  // overlong four bytes
      "\xF0\x90\x80\x80",  // lowest four-byte sequence
      "\xF4\x8F\xBF\xBF",  // U+10FFFF
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",
      "\xFE\xFF",
      "\xE2\x82",      // cut off at the end
      "\xE2\x82x",     // cut off by an ASCII byte
      "\xF0\x9F\x98",  // cut off at the end
      "a\xC3",
      "\xC3\xC3\xA9",  // a lead byte breaking another
      "\xE2\x82\xE2\x82\xAC",
      "\xF0\x9F\x98\x80\x80",  // one continuation too many
      "\xEF\xBB\xBF"
      "a byte-order mark",
  };
  for (const std::string& s : strings) {
    SCOPED_TRACE(Printable(s));
    EXPECT_EQ(Written(Json(s)), Json(s).Dump());
    // Keys are escaped the same way.
    Json object = Json::MakeObject();
    object.Set(s, Json(1));
    EXPECT_EQ(Written(object), object.Dump());
  }
  // Random bytes, mostly high ones, so every way a sequence can break comes up.
  std::mt19937 random(11);
  const char pool[] = {'a',    '"',    '\\',   '\n',   '\x01', '\x7F', '\x80', '\xBF',
                       '\xC2', '\xC0', '\xDF', '\xE0', '\xE1', '\xED', '\xEF', '\xA0',
                       '\x9F', '\xF0', '\xF4', '\x90', '\x8F', '\xF5', '\xFF'};
  for (int i = 0; i < 3000; ++i) {
    // Now and then a long one, past the dump's own buffer size.
    std::string s(i % 100 ? random() % 9 : 500 + random() % 1000, ' ');
    for (char& c : s) c = random() % 3 ? pool[random() % sizeof pool] : static_cast<char>(random());
    ASSERT_EQ(Written(Json(s)), Json(s).Dump()) << Printable(s);
  }
}

TEST(JsonWriterTest, NestingIsLaidOutAsTheTreeDumpsItAtEveryIndent) {
  Json inner = Json::MakeObject();
  inner.Set("b", Json(false)).Set("a", Json("x")).Set("e", Json::MakeObject()).Set("l", Json::MakeArray());
  Json list = Json::MakeArray();
  list.Push(Json(1)).Push(Json()).Push(inner).Push(Json::MakeArray().Push(Json::MakeArray()));
  Json root = Json::MakeObject();
  root.Set("zeta", Json(2.5)).Set("list", list).Set("inner", inner).Set("", Json("empty key"));
  const std::vector<Json> trees = {
      Json(), Json(true), Json::MakeArray(), Json::MakeObject(), Json::MakeArray().Push(Json(0)), list, root};
  for (int indent : {-1, 0, 1, 2, 4}) {
    for (const Json& tree : trees) {
      SCOPED_TRACE(tree.Dump() + " at indent " + std::to_string(indent));
      EXPECT_EQ(Written(tree, indent), tree.Dump(indent));
    }
  }
}

TEST(JsonWriterTest, StreamedCallsWriteTheTreeTheyDescribeAndAClearedWriterKeepsItsBuffer) {
  Json tree = Json::MakeObject();
  Json entries = Json::MakeArray();
  entries.Push(Json::MakeObject().Set("key", Json("k")).Set("value", Json(7)));
  tree.Set("time", Json(int64_t{1766671200123})).Set("entries", entries).Set("ok", Json(true));

  JsonWriter w;
  for (int round = 0; round < 2; ++round) {
    w.Clear();
    w.Raw("\xEF\xBB\xBF").BeginObject().Key("time").Number(1766671200123.0).Key("entries").BeginArray();
    w.BeginObject().Key("key").String("k").Key("value").Number(7).EndObject();
    w.EndArray().Key("ok").Bool(true).EndObject().Raw("\n");
    EXPECT_EQ(w.text(), "\xEF\xBB\xBF" + tree.Dump() + "\n");
  }
  const size_t capacity = w.text().capacity();
  const char* buffer = w.text().data();
  w.Clear();
  w.BeginArray().Number(1).EndArray();
  EXPECT_EQ(w.text(), "[1]");
  EXPECT_EQ(w.text().data(), buffer);
  EXPECT_EQ(w.text().capacity(), capacity);
}

}  // namespace
}  // namespace ostrel::test
