#pragma once
// The components one per-frame pass visits, in creation order, and the few of them that were worth
// calling when nothing was switched on or off: most objects of a long session are inactive or
// disabled, and visiting them all every pass cost more than the handlers that run.
#include <cstdint>
#include <vector>

namespace ostrel {

class Component;

struct TickList {
  static constexpr uint64_t kNoEpoch = ~uint64_t(0);
  std::vector<Component*> all;
  std::vector<uint32_t> live;     // places in `all`
  uint64_t liveEpoch = kNoEpoch;  // the activity epoch `live` was taken at

  void Reset() {
    all.clear();
    live.clear();
    liveEpoch = kNoEpoch;
  }
};

// Calls `call` on each component of the list that `wanted` accepts at the moment its turn comes,
// in list order, exactly as a walk over the whole list would. `epoch` moves whenever a component
// may have become wanted (started, enabled, activated); while it stands still only the live
// places are looked at. A handler that moves it sends the rest of the pass over the whole list.
template <class Wanted, class Call>
void RunPass(TickList& list, const uint64_t& epoch, Wanted&& wanted, Call&& call) {
  const uint64_t start = epoch;
  if (list.liveEpoch == start) {
    for (size_t k = 0; k < list.live.size(); ++k) {
      const size_t i = list.live[k];
      if (wanted(list.all[i])) call(list.all[i]);
      if (epoch == start) continue;
      list.liveEpoch = TickList::kNoEpoch;
      for (size_t j = i + 1; j < list.all.size(); ++j)
        if (wanted(list.all[j])) call(list.all[j]);
      return;
    }
    return;
  }
  list.live.clear();
  for (size_t i = 0; i < list.all.size(); ++i) {
    if (!wanted(list.all[i])) continue;
    list.live.push_back(static_cast<uint32_t>(i));
    call(list.all[i]);
  }
  // Taken while something changed, the places may miss a component that became wanted.
  if (epoch == start) list.liveEpoch = start;
}

}  // namespace ostrel
