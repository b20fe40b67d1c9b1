// The activity with its own UI thread, the application, the context methods they share, and the
// player class that publishes the current activity. startActivity opens web links through the
// app's URL opener; anything else no desktop app handles.
#include <memory>

#include "engine/java/Runtime.h"
#include "engine/java/Text.h"
#include "engine/java/framework/Framework.h"
#include "engine/java/framework/IntentState.h"
#include "platform/Android.h"
#include "platform/App.h"

namespace ostrel::java::framework {

namespace {

constexpr std::string_view kPlayerActivityClass = "org.ostrel.player.OstrelActivity";

// Filled by StartActivity and emptied by StopActivity, so between runs the objects are null and
// there is no UI looper.
struct Host {
  std::unique_ptr<Looper> ui;
  Object activity;
  Object application;
  Object packageManager;
  std::function<void()> moveTaskToBack;
};

Host& TheHost() {
  static auto* h = new Host();
  return *h;
}

// Off the main thread the opening waits for the next StepFrame. The closure owns the address,
// because the caller has returned by then.
void OpenOnMainThread(std::string url) {
  if (IsMainThread()) {
    App::OpenURL(url);
  } else {
    Runtime::PostToMainThread([url = std::move(url)] { App::OpenURL(url); });
  }
}

// Tries three outcomes in order: a web address is opened, an intent that resolves to an installed
// package is only logged, and the rest throws so that the calling library can fall back.
Value StartActivityFor(Args a) {
  Object intent = a[0].AsObject();
  auto state = GetNativeState<IntentState>(intent);
  // A null intent has no native state, so this also catches startActivity(null).
  if (!state) throw Exception("java.lang.NullPointerException", "startActivity(null)");
  std::string action, data, package, web;
  {
    // Everything needed is copied in one locked block, which gives a consistent picture of the
    // intent and frees the mutex before ResolveIntent receives the same intent.
    std::lock_guard lock(state->mutex);
    action = state->action;
    // IntentDataString, like WebAddressOf below, is called with the state's mutex already held.
    data = IntentDataString(*state);
    package = state->package;
    web = WebAddressOf(*state);
  }
  if (!web.empty()) {
    OpenOnMainThread(web);
    return Value();
  }
  // The component serves only as a yes or no; the call returns normally although nothing is
  // started.
  if (Object component = ResolveIntent(intent)) {
    Log::Info(
        Cat("startActivity: ", package, " is installed beside the game but cannot be started on desktop"));
    return Value();
  }
  Log::Warn(Cat("startActivity refused: no app handles action ", action, " with data \"", data, "\""));
  throw Exception(std::string(android::kActivityNotFoundException),
                  Cat("No Activity found to handle Intent { act=", action, " dat=", data, " }"));
}

}  // namespace

// Borrowed pointer: null before StartActivity, and no longer usable once StopUiThread has
// destroyed the looper.
Looper* UiLooper() {
  return TheHost().ui.get();
}

// Replaces an earlier handler. StopActivity clears it, so it must be set again after a restart.
void SetMoveTaskToBackHandler(std::function<void()> handler) {
  TheHost().moveTaskToBack = std::move(handler);
}

// The lambdas read TheHost() when called. Registration runs before StartActivity makes the
// objects, so values captured here would be null.
void RegisterActivity() {
  ClassBuilder("android.content.Context")
      .Method("getPackageName", "()Ljava/lang/String;",
              [](const Object&, Args) { return Value(App::PackageName()); })
      .Method("getPackageManager", "()Landroid/content/pm/PackageManager;",
              [](const Object&, Args) { return Value(TheHost().packageManager); })
      .Method("getApplicationContext", "()Landroid/content/Context;",
              [](const Object&, Args) { return Value(TheHost().application); })
      .Method("startActivity", "(Landroid/content/Intent;)V",
              [](const Object&, Args a) { return StartActivityFor(a); })
      .Register();
  ClassBuilder("android.app.Application").Extends("android.content.Context").Register();
  ClassBuilder("android.app.Activity")
      .Extends("android.content.Context")
      .Method("runOnUiThread", "(Ljava/lang/Runnable;)V",
              [](const Object&, Args a) {
                Object runnable = a[0].AsObject();
                if (!runnable) throw Exception("java.lang.NullPointerException", "runOnUiThread(null)");
                Looper* ui = UiLooper();
                // Without a UI thread, as after StopUiThread, the runnable is dropped without an
                // error.
                if (!ui) return Value();
                // On the UI thread the runnable finishes before runOnUiThread returns; from other
                // threads it is queued and the caller does not wait.
                if (ui->IsCurrentThread()) {
                  runnable.Call("run");
                } else {
                  // The capture by value keeps the Java object alive until the task has run.
                  ui->Post([runnable] { runnable.Call("run"); });
                }
                return Value();
              })
      .Method("getApplication", "()Landroid/app/Application;",
              [](const Object&, Args) { return Value(TheHost().application); })
      .Method("moveTaskToBack", "(Z)Z",
              [](const Object&, Args) {
                // The handler is looked up when the task runs on the main thread, so one set after
                // this call but before the next frame is still used.
                Runtime::PostToMainThread([] {
                  if (auto& h = TheHost().moveTaskToBack) {
                    h();
                  } else {
                    Log::Info("moveTaskToBack: the app would go to the background");
                  }
                });
                // Answers true at once, before the handler has run.
                return Value(true);
              })
      .Method("isFinishing", "()Z", [](const Object&, Args) { return Value(false); })
      .Register();
  ClassBuilder(std::string(kPlayerActivityClass)).Extends("android.app.Activity").Register();
  ClassBuilder(std::string(android::kPlayerClass))
      .StaticField(std::string(android::kCurrentActivityField), "Landroid/app/Activity;")
      .Register();
}

// RegisterAll must have run, since MakeObject throws ClassNotFoundException for an unknown class.
// The current activity is published last, so whoever finds it there also finds the UI looper,
// application and package manager in place.
void StartActivity() {
  Host& h = TheHost();
  h.ui = std::make_unique<Looper>("ui");
  h.application = MakeObject("android.app.Application");
  h.packageManager = MakeObject("android.content.pm.PackageManager");
  h.activity = MakeObject(kPlayerActivityClass);
  LoadInstallRecord();
  InstalledPackages();
  Class::Find(android::kPlayerClass).SetStatic(android::kCurrentActivityField, Value(h.activity));
}

// Separate from StopActivity because Runtime::Shutdown runs the libraries' shutdown handlers in
// between: they still see the activity and application, but no UI thread.
void StopUiThread() {
  TheHost().ui.reset();
}

void StopActivity() {
  Host& h = TheHost();
  // Does nothing when StopUiThread has already run.
  h.ui.reset();
  h.activity = {};
  h.application = {};
  h.packageManager = {};
  h.moveTaskToBack = nullptr;
}

// Runs at each Runtime::Start, as Shutdown empties the registry.
void RegisterAll() {
  RegisterLang();
  RegisterBundle();
  RegisterHashMap();
  RegisterUri();
  RegisterIntent();
  RegisterPackageManager();
  RegisterActivity();
}

}  // namespace ostrel::java::framework
