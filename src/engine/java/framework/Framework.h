#pragma once
// The Android framework classes of the in-process runtime, and the desktop host's hooks into
// them. Registered by Runtime::Start.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/Looper.h"
#include "platform/Java.h"

namespace ostrel::java::framework {

void RegisterAll();
// Creates the activity, its UI thread and the application, and publishes the activity in the
// player's "currentActivity". Main thread.
void StartActivity();
void StopUiThread();  // main thread: the UI thread ends; the activity stays until StopActivity
void StopActivity();  // main thread
// The activity's UI thread, or null when the runtime is not started.
Looper* UiLooper();

// What `moveTaskToBack` does on desktop (the window minimises itself); logged when unset.
// Main thread; the handler runs on the main thread.
void SetMoveTaskToBackHandler(std::function<void()> handler);

// Installed packages beside the game (from the stored settings), the game's own first.
// Read fresh on the main thread; other threads get the list last read there.
std::vector<std::string> InstalledPackages();
bool IsInstalled(std::string_view packageName);
// The component (android.content.ComponentName) that would handle an Intent, or null.
Object ResolveIntent(const Object& intent);
// The app's first-install time, ms since 1970, recorded in the data folder at its first use.
int64_t FirstInstallTimeMs();

// Class registration, one per file.
void RegisterLang();
void RegisterBundle();
void RegisterHashMap();
void RegisterUri();
void RegisterIntent();
void RegisterPackageManager();
void RegisterActivity();
// Reads or writes the install record; called by StartActivity.
void LoadInstallRecord();

}  // namespace ostrel::java::framework
