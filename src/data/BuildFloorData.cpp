/*
 * Converts a tower record to and from JSON. ToJson builds a tree and Write streams the same
 * object; both take their keys from EachField, so names and order cannot drift apart, and Describe
 * goes through ToJson. FromJson names the keys itself, so a new field needs a line there as well
 * as in EachField.
 */
#include "data/BuildFloorData.h"

#include <type_traits>

#include "data/JsonValue.h"
#include "platform/JsonWriter.h"
#include "platform/Scene.h"

namespace {

// The one list of the seven keys, in file order, for the tree and the writer alike.
template <class Visit>
void EachField(const BuildFloorData& d, Visit&& visit) {
  // These strings are the file format: after a change of spelling, existing files would read as 0
  // or false for that key.
  visit("streetId", d.streetId);
  visit("areaId", d.areaId);
  visit("colorType", d.colorType);
  visit("pop", d.pop);
  visit("starNum", d.starNum);
  visit("typeBuildId", d.typeBuildId);
  visit("perfectBuid", d.perfectBuid);
}

}  // namespace

ostrel::Json BuildFloorData::ToJson() const {
  ostrel::Json o = ostrel::Json::MakeObject();
  EachField(*this, [&o](std::string_view key, auto value) { o.Set(key, value); });
  return o;
}

void BuildFloorData::Write(ostrel::JsonWriter& out) const {
  out.BeginObject();
  EachField(*this, [&out](std::string_view key, auto value) {
    out.Key(key);
    // The lambda takes its value by copy, so the type is plain bool or int and this comparison
    // holds; a reference parameter would make it fail.
    if constexpr (std::is_same_v<decltype(value), bool>)
      out.Bool(value);
    else
      out.Number(value);
  });
  out.EndObject();
}

BuildFloorData BuildFloorData::FromJson(const ostrel::Json& obj) {
  BuildFloorData d;
  d.streetId = JsonValue::Int32(obj["streetId"]).value_or(0);
  d.areaId = JsonValue::Int32(obj["areaId"]).value_or(0);
  d.colorType = JsonValue::Int32(obj["colorType"]).value_or(0);
  d.pop = JsonValue::Int32(obj["pop"]).value_or(0);
  d.starNum = JsonValue::Int32(obj["starNum"]).value_or(0);
  d.typeBuildId = JsonValue::Int32(obj["typeBuildId"]).value_or(0);
  d.perfectBuid = JsonValue::Bool(obj["perfectBuid"]).value_or(false);
  return d;
}

void BuildFloorData::Describe(ostrel::FieldWriter& out) const {
  const ostrel::Json fields = ToJson();  // keep it alive for the loop; its members are references
  for (const auto& [key, value] : fields.members()) out.Field(key, value);
}
