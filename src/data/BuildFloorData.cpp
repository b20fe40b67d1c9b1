#include "data/BuildFloorData.h"

#include "data/JsonValue.h"
#include "platform/Scene.h"

ostrel::Json BuildFloorData::ToJson() const {
  ostrel::Json o = ostrel::Json::MakeObject();
  o.Set("streetId", streetId);
  o.Set("areaId", areaId);
  o.Set("colorType", colorType);
  o.Set("pop", pop);
  o.Set("starNum", starNum);
  o.Set("typeBuildId", typeBuildId);
  o.Set("perfectBuid", perfectBuid);
  return o;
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
