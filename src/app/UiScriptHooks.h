#pragma once
// Lets the script runner's `click PATH` find where a UI element sits on the screen.
namespace ostrel {

// Sets `ScriptRunner::uiElementCenter`; call once at start-up, before a script runs.
void InstallUiScriptHooks();

}  // namespace ostrel
