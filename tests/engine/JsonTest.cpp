// Json: parsing keeps member order, writing round-trips, malformed text fails with a message,
// typed reads and ReadField fall back to defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Json.h"

namespace ostrel::test {
namespace {

// Parses one text holding every JSON kind, then dumps and reparses it, so member order and escapes
// must survive both directions. Keys are deliberately out of alphabetical order: a sorted
// container would put "alpha" before "zeta" and "a" before "b".
TEST(JsonTest, RoundTripKeepsMemberOrder) {
  const std::string text =
      R"({"zeta":1,"alpha":[1,2.5,"x",true,null],"mid":{"b":false,"a":"q\"uote\n\u00e9"},"e":{}})";
  std::string error;
  std::optional<Json> parsed = Json::Parse(text, &error);
  ASSERT_TRUE(parsed) << error;
  ASSERT_TRUE(parsed->IsObject());
  ASSERT_EQ(parsed->size(), 4u);
  EXPECT_EQ(parsed->members()[0].first, "zeta");
  EXPECT_EQ(parsed->members()[1].first, "alpha");
  EXPECT_EQ(parsed->members()[2].first, "mid");
  EXPECT_EQ((*parsed)["mid"].members()[0].first, "b");
  EXPECT_EQ((*parsed)["mid"]["a"].AsString(), "q\"uote\n\xc3\xa9");

  std::string dumped = parsed->Dump();
  // Quotes and newlines are escaped again on output, but é is written as raw UTF-8, so the dump
  // differs from the input in that one spelling. Equality is therefore checked on trees, not on
  // text.
  EXPECT_EQ(dumped, R"({"zeta":1,"alpha":[1,2.5,"x",true,null],"mid":{"b":false,"a":"q\"uote\né"},"e":{}})");
  std::optional<Json> again = Json::Parse(dumped);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *parsed);

  // Indented output parses back to the same tree.
  std::string pretty = parsed->Dump(2);
  EXPECT_NE(pretty.find("\n  \"zeta\": 1,"), std::string::npos) << pretty;
  std::optional<Json> fromPretty = Json::Parse(pretty);
  ASSERT_TRUE(fromPretty);
  EXPECT_EQ(*fromPretty, *parsed);
}

TEST(JsonTest, BuiltObjectsDumpInInsertionOrder) {
  Json obj = Json::MakeObject();
  // Set and Push return something chainable, which lets a nested tree be built in one expression.
  obj.Set("z", 1).Set("a", "two").Set("m", Json::MakeArray().Push(1).Push(false));
  obj.Set("a", 3);  // replaces in place, keeping the position
  EXPECT_EQ(obj.Dump(), R"({"z":1,"a":3,"m":[1,false]})");
  ASSERT_NE(obj.Find("m"), nullptr);
  // Find gives access to the member inside obj, not to a copy: the pushed null shows up in the
  // next dump of obj.
  obj.Find("m")->Push(Json());
  EXPECT_EQ(obj.Dump(), R"({"z":1,"a":3,"m":[1,false,null]})");
  EXPECT_EQ(obj.Find("missing"), nullptr);
  std::vector<int> v(3);
  EXPECT_EQ(Json(v.size()).AsInt(), 3);
}

TEST(JsonTest, IntegralNumbersPrintWithoutFraction) {
  EXPECT_EQ(Json(3.0).Dump(), "3");
  EXPECT_EQ(Json(-2).Dump(), "-2");
  EXPECT_EQ(Json(0.0).Dump(), "0");
  EXPECT_EQ(Json(2.5).Dump(), "2.5");
  EXPECT_EQ(Json(0.1).Dump(), "0.1");
  // 2^40 does not fit 32 bits, so this fails if the value is narrowed to int on the way in or out.
  EXPECT_EQ(Json(int64_t{1} << 40).Dump(), "1099511627776");
  EXPECT_EQ(Json(1e300).Dump(), "1e+300");
  // The spelling of a parsed number is not kept: 10.0 comes back as 10.
  EXPECT_EQ(Json::Parse("[10.0, 7, -0.5]")->Dump(), "[10,7,-0.5]");
}

TEST(JsonTest, MalformedTextFailsWithMessage) {
  // Besides cut-off input, these cover trailing commas, text after a complete value, missing
  // separators, single quotes and a leading zero.
  for (const char* bad : {"", "{", "[1,2", R"({"a":})", R"({"a":1,})", "nul", "{} x", "[1 2]", R"({"a" 1})",
                          "'single'", "\"unterminated", "01"}) {
    std::string error;
    EXPECT_FALSE(Json::Parse(bad, &error)) << "accepted: " << bad;
    EXPECT_FALSE(error.empty()) << "no message for: " << bad;
  }
  EXPECT_FALSE(Json::Parse("{"));  // the message is optional
}

TEST(JsonTest, DeepNestingIsRefused) {
  // The brackets balance, so depth is the sole reason to refuse this text, and the message must
  // say so.
  std::string deep(100000, '[');
  std::string error;
  EXPECT_FALSE(Json::Parse(deep + std::string(100000, ']'), &error));
  EXPECT_NE(error.find("nested"), std::string::npos) << error;
  // Brackets inside strings do not count, and a reasonable depth parses.
  std::string fine = std::string(100, '[') + "\"[[[[\"" + std::string(100, ']');
  EXPECT_TRUE(Json::Parse(fine));
}

TEST(JsonTest, TypedReadsFallBackToDefaults) {
  Json j = *Json::Parse(R"({"n":42.9,"neg":-3.7,"big":1e12,"b":true,"s":"hi","list":[5]})");
  // Conversion to int truncates toward zero: 42.9 gives 42, and -3.7 gives -3 where rounding down
  // would give -4.
  EXPECT_EQ(j["n"].AsInt(), 42);
  EXPECT_EQ(j["neg"].AsInt(), -3);
  // 1e12 exceeds the int range, and the caller's default 7 comes back instead of a clamped value.
  EXPECT_EQ(j["big"].AsInt(7), 7);  // out of range
  EXPECT_DOUBLE_EQ(j["n"].AsNumber(), 42.9);
  EXPECT_DOUBLE_EQ(j["b"].AsNumber(), 1.0);  // numbers read from bools
  EXPECT_TRUE(j["b"].AsBool());
  EXPECT_TRUE(j["n"].AsBool(true));  // a number is not a bool
  EXPECT_EQ(j["s"].AsString(), "hi");
  EXPECT_EQ(j["n"].AsString("def"), "def");
  EXPECT_EQ(j["s"].AsInt(9), 9);
  EXPECT_TRUE(j["missing"].IsNull());
  // A failed lookup yields a null value that can itself be indexed by key or position, so a chain
  // needs no check at each step.
  EXPECT_TRUE(j["missing"]["deeper"][3].IsNull());
  EXPECT_EQ(j["list"][0].AsInt(), 5);
  EXPECT_TRUE(j["list"][1].IsNull());
  EXPECT_TRUE(j["s"]["x"].IsNull());
  EXPECT_TRUE(j.Has("s"));
  EXPECT_FALSE(j.Has("missing"));
  // size counts elements or members, not characters, so a string reports 0.
  EXPECT_EQ(j["s"].size(), 0u);
  EXPECT_TRUE(j["s"].elements().empty());
  EXPECT_TRUE(j["list"].members().empty());
}

// The defaults are neither zero nor empty, apart from boss, so a field left alone can be told from
// one that was reset.
struct Enemy {
  int hp = 10;
  float speed = 1.5f;
  double weight = 2.25;
  bool boss = false;
  std::string name = "grunt";
  std::vector<int> drops{1, 2};
  std::vector<float> scales{1.f};
  std::vector<std::string> tags{"default"};

  // Starts from a default Enemy; whatever ReadField declines to write keeps its initializer.
  static Enemy FromJson(const Json& j) {
    Enemy e;
    ReadField(j, "hp", e.hp);
    ReadField(j, "speed", e.speed);
    ReadField(j, "weight", e.weight);
    ReadField(j, "boss", e.boss);
    ReadField(j, "name", e.name);
    ReadField(j, "drops", e.drops);
    ReadField(j, "scales", e.scales);
    ReadField(j, "tags", e.tags);
    return e;
  }
};

TEST(JsonTest, ReadFieldKeepsDefaultsForMissingOrWrongKind) {
  Enemy all = Enemy::FromJson(*Json::Parse(
      R"({"hp":50,"speed":3.5,"weight":9,"boss":true,"name":"Ogre","drops":[7,8,9],
          "scales":[0.5,2],"tags":["big","slow"]})"));
  EXPECT_EQ(all.hp, 50);
  EXPECT_FLOAT_EQ(all.speed, 3.5f);
  EXPECT_DOUBLE_EQ(all.weight, 9.0);
  EXPECT_TRUE(all.boss);
  EXPECT_EQ(all.name, "Ogre");
  // A list that reads well replaces the default {1, 2} rather than being appended to it.
  EXPECT_EQ(all.drops, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(all.scales, (std::vector<float>{0.5f, 2.f}));
  EXPECT_EQ(all.tags, (std::vector<std::string>{"big", "slow"}));

  Enemy none = Enemy::FromJson(*Json::Parse("{}"));
  EXPECT_EQ(none.hp, 10);
  EXPECT_EQ(none.name, "grunt");
  EXPECT_EQ(none.drops, (std::vector<int>{1, 2}));

  Enemy wrong = Enemy::FromJson(*Json::Parse(
      R"({"hp":"fifty","speed":null,"weight":[1],"boss":1,"name":7,"drops":[1,"x"],
          "scales":{"a":1},"tags":["ok",3]})"));
  EXPECT_EQ(wrong.hp, 10);
  EXPECT_FLOAT_EQ(wrong.speed, 1.5f);
  EXPECT_DOUBLE_EQ(wrong.weight, 2.25);
  // The number 1 is not taken as true, although AsNumber does read a bool as a number.
  EXPECT_FALSE(wrong.boss);
  EXPECT_EQ(wrong.name, "grunt");
  // One bad element rejects the whole list: [1,"x"] leaves {1, 2} untouched, not a partial {1}.
  EXPECT_EQ(wrong.drops, (std::vector<int>{1, 2}));
  EXPECT_EQ(wrong.scales, (std::vector<float>{1.f}));
  EXPECT_EQ(wrong.tags, (std::vector<std::string>{"default"}));

  int hp = 4;
  ReadField(*Json::Parse(R"({"hp":1e20})"), "hp", hp);  // out of int range
  EXPECT_EQ(hp, 4);
  ReadField(Json(), "hp", hp);  // not an object
  EXPECT_EQ(hp, 4);

  // An empty array is a valid value, unlike a missing key, so it clears the list.
  std::vector<int> emptied{3};
  ReadField(*Json::Parse(R"({"l":[]})"), "l", emptied);
  EXPECT_TRUE(emptied.empty());
}

TEST(JsonTest, ReadRecordsFillsListsByField) {
  // Each record omits a different field, so the two are filled independently.
  Json j = *Json::Parse(R"({"enemies":[{"hp":1},{"name":"b"}],"notAList":5})");
  std::vector<Enemy> enemies;
  ReadRecords(j, "enemies", enemies);
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies[0].hp, 1);
  EXPECT_EQ(enemies[1].name, "b");
  // The value 5 is not an array, so the three existing entries stay.
  std::vector<Enemy> kept(3);
  ReadRecords(j, "notAList", kept);
  EXPECT_EQ(kept.size(), 3u);
}

}  // namespace
}  // namespace ostrel::test
