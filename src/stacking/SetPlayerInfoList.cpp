/*
 * Parses the swing-tuning table from text; input that fails to parse or is not an object logs a
 * warning and returns the list without records read.
 */
#include "stacking/SetPlayerInfoList.h"

#include <string>

#include "platform/App.h"

SetPlayerInfoList SetPlayerInfoList::Parse(std::string_view text) {
  SetPlayerInfoList list;
  std::string error;
  auto json = ostrel::Json::Parse(text, &error);
  if (!json || !json->IsObject()) {
    ostrel::Log::Warn("swing-tuning table is not a JSON object: " + error);
    return list;
  }
  ostrel::ReadRecords((*json), "infoList", list.infoList);
  return list;
}
