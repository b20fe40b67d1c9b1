#pragma once
// Engine-internal: the test seam of Files::WriteAtomic. Tests inject a fault at one step of the
// write to check that the target file survives; the game never sets a hook.
#include <functional>
#include <string_view>

namespace ostrel::detail {

// The steps of an atomic write, in order.
enum class AtomicWriteStep { Open, Write, Sync, Rename };

enum class AtomicWriteFault {
  None,   // carry on
  Fail,   // the step fails as if the system refused it: the temp file is removed, false returned
  Crash,  // the process "dies" just before the step: false returned and nothing cleaned up, so
          // the temp file stays behind as after a kill
};

// Called before each step with the temporary file's path. Empty function = no hook. Set it from
// one thread while no write runs.
using AtomicWriteHook = std::function<AtomicWriteFault(AtomicWriteStep step, std::string_view tempPath)>;
void SetAtomicWriteHook(AtomicWriteHook hook);

// Forgets that saving failed, so the next report is said again (a fresh session in a test).
void ForgetCannotSave();

// True when `name` (a file name, no folder) is the temporary file of an atomic write of `target`
// (also a file name), or of any file when `target` is empty.
bool IsAtomicWriteTemp(std::string_view name, std::string_view target = {});

}  // namespace ostrel::detail
