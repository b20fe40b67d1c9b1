// The recommendation service's reply, as the in-app game center reads it.
#include "FuzzScratch.h"
#include "promotion/JsonGameData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using GameCenter::GameCenter::JsonGameData;
  std::optional<JsonGameData> reply = JsonGameData::Parse(FuzzScratch::Text(data, size));
  if (!reply) return 0;
  volatile size_t total = 0;
  for (const auto& entry : reply->data) total = total + entry.game.name.size() + entry.game.link.size();
  return 0;
}
