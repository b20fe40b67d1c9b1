// The swing-tuning table of the stacking game.
#include "FuzzScratch.h"
#include "stacking/SetPlayerInfoList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzScratch::Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetPlayerInfoList list = SetPlayerInfoList::Parse(FuzzScratch::Text(data, size));
  // The volatile sum forces the fields of each parsed entry to be read, since the compiler may not
  // drop the additions as unused work.
  volatile float sum = 0;
  for (const SetPlayerInfo& info : list.infoList)
    sum = sum + info.rotateAngel + info.yR + info.V + info.floorNum;
  return 0;
}
