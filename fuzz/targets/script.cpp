// The script language of `--script`: the input is a script, parsed and then run for up to 120
// frames in an empty headless world. `dump` actions are dropped, since they write wherever the
// script says.
#include <algorithm>

#include "FuzzScratch.h"
#include "app/ScriptRunner.h"
#include "engine/core/World.h"
#include "platform/Input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ostrel::ScriptParse parse = ostrel::ParseScript(FuzzScratch::Text(data, size));
  if (!parse.error.empty()) return 0;
  std::erase_if(parse.actions, [](const ostrel::ScriptAction& a) { return a.verb == "dump"; });
  for (const ostrel::ScriptAction& a : parse.actions)
    if (!a.args.empty()) (void)ostrel::ValuesMatch(a.args.back(), a.args.front());

  ostrel::World::Reset();
  ostrel::InputFeed::Reset();
  ostrel::ScriptRunner runner(std::move(parse.actions));
  for (int frame = 0; frame < 120 && !runner.finished(); ++frame) {
    runner.BeforeFrame(1.0f / 60.0f);
    ostrel::World::Get().Frame(runner.FrameTime(1.0f / 60.0f));
  }
  return 0;
}
