#pragma once
// Lets the script runner's `tap-object PATH` find where the main camera sees an object.
namespace ostrel {

// Sets `ScriptRunner::objectScreenPoint`; call once at start-up, before a script runs.
void InstallPickingHooks();

}  // namespace ostrel
