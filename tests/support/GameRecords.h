#pragma once
// The game's process-wide records, as at process start. The world fixture resets them before and
// after every test; a fixture that plays a relaunch calls it between the two launches.

namespace ostrel::test {

void ResetGameRecords();

}  // namespace ostrel::test
