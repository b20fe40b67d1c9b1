/*
 * Turns the city's tower list into the text of the map file and back. Writing streams each tower
 * straight into the caller's JsonWriter. Reading first rejects text whose overall shape is wrong,
 * then judges towers one by one, so a single bad entry costs only that tower.
 */
#include "data/BuildMapData.h"

#include "platform/App.h"
#include "platform/JsonWriter.h"
#include "platform/Scene.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Values outside these would make the city index past its districts, cells or models.
bool Placeable(const BuildFloorData& d) {
  // Both ends of each range are valid values: starNum 3 passes and 4 is refused, while streetId
  // and colorType count from 1, so 0 fails for them.
  return d.streetId >= 1 && d.streetId <= 5 && d.areaId >= 0 && d.colorType >= 1 && d.colorType <= 5 &&
         d.starNum >= 0 && d.starNum <= 3 && d.typeBuildId >= 0 && d.typeBuildId <= 4;
}

}  // namespace

std::string BuildMapData::ToFileText() const {
  ostrel::JsonWriter out;
  WriteFileText(out);
  return out.text();
}

void BuildMapData::WriteFileText(ostrel::JsonWriter& out) const {
  out.Raw(kBom).BeginObject().Key("buildFloorDatas").BeginArray();
  for (const BuildFloorData& d : buildFloorDatas) d.Write(out);
  out.EndArray().EndObject();
}

std::optional<BuildMapData> BuildMapData::FromFileText(std::string_view text, std::string* error) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  std::string parseError;
  std::optional<ostrel::Json> root = ostrel::Json::Parse(text, &parseError);
  auto fail = [&](std::string why) -> std::optional<BuildMapData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!root) return fail(parseError);
  if (!root->IsObject()) return fail("the top level is not an object");
  const ostrel::Json& list = (*root)["buildFloorDatas"];
  // A missing or null list is let through as a city without towers; only a value of some other
  // type fails the whole text.
  if (!list.IsNull() && !list.IsArray()) return fail("\"buildFloorDatas\" is not an array");

  BuildMapData map;
  for (size_t i = 0; i < list.size(); ++i) {
    const ostrel::Json& item = list[i];
    BuildFloorData d = BuildFloorData::FromJson(item);
    // The conversion above runs on whatever the item is, so its result counts only once the item
    // has proved to be an object.
    if (!item.IsObject() || !Placeable(d)) {
      ostrel::Log::Warn("City map: tower " + std::to_string(i) +
                        " is not a valid tower and is left out: " + item.Dump());
      continue;
    }
    bool replaced = false;
    for (BuildFloorData& existing : map.buildFloorDatas) {
      if (existing.streetId == d.streetId && existing.areaId == d.areaId) {
        ostrel::Log::Warn("City map: tower " + std::to_string(i) + " repeats district " +
                          std::to_string(d.streetId) + " cell " + std::to_string(d.areaId) +
                          "; the later one is kept");
        // Overwriting in place keeps the earlier position: cells A, B, A give the new A followed
        // by B.
        existing = d;
        replaced = true;
        break;
      }
    }
    if (!replaced) map.buildFloorDatas.push_back(d);
  }
  // A string reused from an earlier failed call must not keep its old reason.
  if (error) error->clear();
  return map;
}

void BuildMapData::Describe(ostrel::FieldWriter& out) const {
  out.List("buildFloorDatas", buildFloorDatas,
           [](ostrel::FieldWriter& w, const BuildFloorData& d) { d.Describe(w); });
}
