/*
 * Answers the promotion classes' Java calls from one set of parsed rules, held in a Library object
 * that Install creates and runtime shutdown destroys. New rules enter through Apply, called by
 * Reload on the main thread and by Poll on the worker, and queries read a copy taken under the
 * mutex. When Apply reports changed videos, or a listener is set, NotifyListener runs on the
 * worker. The presenter belongs to the main thread, so a request to open the game center from
 * elsewhere is posted there.
 */
#include "sdk/promotion/PromotionLibrary.h"

#include <sys/stat.h>

#include <mutex>

#include "engine/java/ClassDef.h"
#include "engine/java/Looper.h"
#include "engine/java/Runtime.h"
#include "platform/Android.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "sdk/common/JsonLines.h"
#include "sdk/common/LibrarySettings.h"

namespace ostrel::sdk {

using java::Args;
using java::Signature;
using java::Value;

namespace {

constexpr double kPollSeconds = 2.0;

// The mutex guards rules, sourceText, host and listener, which several threads use. The presenters
// are left to the main thread, and lastStamp to the worker once polling has begun.
struct Library {
  Library() : worker("promotion-worker") {}

  mutable std::mutex mutex;
  PromotionRules rules;
  std::string sourceText;
  std::string host;  // read on the main thread only
  java::Object listener;
  java::Looper worker;
  std::shared_ptr<HeadlessGameCenterPresenter> headless = std::make_shared<HeadlessGameCenterPresenter>();
  std::shared_ptr<GameCenterPresenter> presenter = headless;

  // Returns a copy, so the caller can go on reading while Apply puts new rules in place.
  PromotionRules Rules() const {
    std::lock_guard lock(mutex);
    return rules;
  }

  // Takes the rules text in force. True when the card's videos changed while a listener is set:
  // that listener is then told on the worker.
  bool Apply(const std::string& text, const std::string& source, const std::string& withHost) {
    std::lock_guard lock(mutex);
    // Parse takes the host too, so the same text with another host is parsed again. If both are
    // empty at the first call, the default rules stay.
    if (text == sourceText && withHost == host) return false;
    PromotionRules parsed = PromotionRules::Parse(text, source, withHost);
    // Compares the text that getSqcardInfo hands out, and must come before the move below replaces
    // the old rules.
    const bool videosChanged = parsed.SqcardInfo() != rules.SqcardInfo();
    sourceText = text;
    host = withHost;
    rules = std::move(parsed);
    return videosChanged && listener;
  }

  // On the worker: tells the card listener whether there are videos.
  void NotifyListener() {
    java::Object l;
    bool hasData;
    {
      std::lock_guard lock(mutex);
      l = listener;
      hasData = !rules.videos.empty();
    }
    // Called with the mutex released: a listener that asks for getSqcardInfo at once needs the
    // same lock, which is not recursive.
    if (l) l.Call("getSqinfoState", hasData);
  }

  // The data folder's rules file as last seen; a cheap look every poll, a read only on change.
  struct Stamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    uint64_t inode = 0;  // an atomic rewrite is a new file
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const std::string& path) {
    struct stat st {};
    // A failed stat gives the default stamp, so deleting the file counts as a change, while a file
    // that stays missing does not.
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<uint64_t>(st.st_ino)};
  }
  std::string watchedPath;  // set on the main thread before the worker polls
  Stamp lastStamp;

  void Poll() {
    const Stamp now = StampOf(watchedPath);
    if (!(now == lastStamp)) {
      // The stamp was taken before the read, so a write that lands in between shows up as a change
      // at the next poll.
      lastStamp = now;
      auto [text, source] = PromotionRules::ReadSource();
      std::string currentHost;
      {
        // Held just for the copy, since Apply locks the same mutex.
        std::lock_guard lock(mutex);
        currentHost = host;
      }
      // A file rewritten with the same text gets past the stamp test but stops in Apply, and the
      // listener hears nothing.
      if (Apply(text, source, currentHost)) NotifyListener();
    }
    // Queued after the work is done, so polls do not overlap and a slow listener merely delays the
    // next one.
    worker.PostDelayed(kPollSeconds, [this] { Poll(); });
  }
};

std::unique_ptr<Library>& TheLibrary() {
  // The holder is never deleted, so no static destructor tears down the library at program exit;
  // the shutdown hook set in Install does that.
  static auto* lib = new std::unique_ptr<Library>();
  return *lib;
}

// A class handle kept from before a shutdown reaches the library that is installed now, if any.
Library& Lib() {
  if (!TheLibrary())
    throw java::Exception("java.lang.IllegalStateException",
                          "the desktop promotion library is not installed");
  return *TheLibrary();
}

void WriteLine(const char* method, const Signature& sig, Args args) {
  JsonWriter& line = LineWriter();
  BeginCallLine(line, method);
  WriteArguments(line.Key("args"), sig, args);
  AppendJsonLine(kPromotionLogFile, line.EndObject().text());
}

template <class F>
java::StaticFn Answer(F&& read) {
  // Each call works on its own copy of the rules, which lives until the Value is built, so read
  // may take it by reference. Without an installed library, Lib throws to the Java caller.
  return [read = std::forward<F>(read)](Args a) { return Value(read(Lib().Rules(), a)); };
}

void ShowGameCenter() {
  const auto games = Lib().Rules().games;
  auto show = [games] {
    // Checked again because a posted call may run after shutdown has removed the library. The list
    // was copied beforehand, so it does not depend on the library.
    if (TheLibrary()) Lib().presenter->Show(games);
  };
  if (java::IsMainThread()) {
    show();
  } else {
    java::Runtime::PostToMainThread(show);
  }
}

void RegisterClasses() {
  java::ClassBuilder(std::string(kSqcardCloudInterface))
      .AsInterface()
      .Abstract("getSqinfoState", "(Z)V")
      .Register();

  java::ClassBuilder(std::string(kGameCenterActivityClass))
      .Static("startActivity", "(Landroid/app/Activity;Ljava/lang/String;)V",
              [](Args) {
                ShowGameCenter();
                return Value();
              })
      .Register();

  using R = const PromotionRules&;
  java::ClassBuilder(std::string(kSplashCloudControlClass))
      .Static("splashImageUrl", "(I)Ljava/lang/String;",
              Answer([](R r, Args a) { return r.SplashImageFor(a[0].AsInt()); }))
      .Static("buttonImageUrl", "()Ljava/lang/String;", Answer([](R r, Args) { return r.button.Joined(); }))
      .Static("getSplashLoadEnable", "()Z", Answer([](R r, Args) { return r.splashLoadEnable; }))
      .Static("getSplashShowEnable", "()Z", Answer([](R r, Args) { return r.splashShowEnable; }))
      .Static("getPackageName", "()Ljava/lang/String;", Answer([](R r, Args) { return r.splashPackage; }))
      .Static("getClickLink", "()Ljava/lang/String;", Answer([](R r, Args) { return r.clickLink; }))
      .Static("getStayTime", "()I", Answer([](R r, Args) { return r.stayTime; }))
      .Static("getShowInterval", "()I", Answer([](R r, Args) { return r.showInterval; }))
      .Static("getMaxShowTimes", "()I", Answer([](R r, Args) { return r.maxShowTimes; }))
      .Static("getButtonMarginBottom", "()I", Answer([](R r, Args) { return r.buttonMarginBottom; }))
      .Register();

  // init has nothing left to do, as Install has already loaded the rules and queued the first
  // poll.
  java::ClassBuilder(std::string(kSqcardCloudClass))
      .Static("init", "(Landroid/app/Activity;)V", [](Args) { return Value(); })
      .Static("setSqcardCloudInterListener", "(Lorg/tarnhold/recommend/inter/SqcardCloudInter;)V",
              [](Args a) {
                {
                  std::lock_guard lock(Lib().mutex);
                  Lib().listener = a[0].AsObject();
                }
                // Posted whether or not the videos changed, so a new listener learns the present
                // state; an empty one is skipped in NotifyListener.
                Lib().worker.Post([] { Lib().NotifyListener(); });
                return Value();
              })
      .Static("getPlayerIntervalTimes", "()I", Answer([](R r, Args) { return r.playerIntervalTimes; }))
      .Static("getSqcardEnable", "()I", Answer([](R r, Args) { return r.sqcardEnable; }))
      .Static("getSqcardInfo",
              "(Landroid/app/Activity;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
              Answer([](R r, Args) { return r.SqcardInfo(); }))
      .Register();

  // Static, so the lambdas can use them without a capture. Each must match the descriptor
  // registered below, as its types label the logged arguments.
  static const Signature kLogEvent = Signature::Parse("(Landroid/os/Bundle;)V");
  static const Signature kRecordClickTime = Signature::Parse("(Ljava/lang/String;I)V");
  java::ClassBuilder(std::string(kWyxLogUtilClass))
      .Static("LogEvent", "(Landroid/os/Bundle;)V",
              [](Args a) {
                WriteLine("LogEvent", kLogEvent, a);
                return Value();
              })
      .Static("RecordClickTime", "(Ljava/lang/String;I)V",
              [](Args a) {
                WriteLine("RecordClickTime", kRecordClickTime, a);
                return Value();
              })
      .Register();
}

}  // namespace

void PromotionLibrary::Install() {
  if (TheLibrary()) return;
  TheLibrary() = std::make_unique<Library>();
  RegisterClasses();
  Lib().watchedPath = Files::DataPath(kPromotionRulesFile);
  // Path and stamp are set before the first poll is queued, because the worker reads them without
  // a lock. Taking the stamp before Reload lets a write during loading be noticed later.
  Lib().lastStamp = Library::StampOf(Lib().watchedPath);
  Reload();
  Lib().worker.PostDelayed(kPollSeconds, [] { Lib().Poll(); });
  java::Runtime::AtShutdown([] { TheLibrary().reset(); });
}

void PromotionLibrary::Reload() {
  if (!TheLibrary()) return;
  auto [text, source] = PromotionRules::ReadSource();
  // An absent host setting counts as an empty host. The listener is told on the worker here too,
  // not on the calling thread.
  if (Lib().Apply(text, source, SettingString(kPromotionHostKey).value_or("")))
    Lib().worker.Post([] { Lib().NotifyListener(); });
}

PromotionRules PromotionLibrary::Rules() {
  // Gives default rules when nothing is installed, where the Java calls throw.
  return TheLibrary() ? Lib().Rules() : PromotionRules{};
}

void PromotionLibrary::SetGameCenterPresenter(std::shared_ptr<GameCenterPresenter> presenter) {
  if (!TheLibrary()) return;
  // The old screen is closed before the swap, or it could stay open with nothing here left to
  // close it.
  Lib().presenter->Close();
  Lib().presenter = presenter ? std::move(presenter) : Lib().headless;
}

GameCenterPresenter* PromotionLibrary::GameCenter() {
  // The library keeps ownership: the pointer is good until the presenter is replaced or the
  // runtime shuts down, unless someone else shares it.
  return TheLibrary() ? Lib().presenter.get() : nullptr;
}

void PromotionLibrary::OpenGame(const PromotedGame& game) {
  android::Activity activity = android::Activity::Current();
  if (!activity || game.link.empty()) return;
  // A Java exception from parsing or opening the link ends here as a warning and does not reach
  // the code that handled the tap.
  try {
    activity.StartActivity(android::Intent(android::kActionView, android::Uri::Parse(game.link)));
  } catch (const java::Exception& e) {
    Log::Warn("game center: cannot open " + game.link + ": " + e.what());
  }
}

}  // namespace ostrel::sdk
