// The Android framework pieces: typed Bundle puts, HashMap, intents and who handles them, the
// package manager over the stored settings and the first-install record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/java/framework/BundleState.h"
#include "engine/java/framework/Framework.h"
#include "platform/Android.h"
#include "platform/App.h"
#include "platform/Json.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

using java::Value;
using ::testing::ElementsAre;

using AndroidTest = JavaFixture;

// Looks at the same four puts twice: as recorded call signatures, and as entries kept in the
// bundle's native state. The number 3 is stored once as int and once as long, so a mix-up of the
// two types would show.
TEST_F(AndroidTest, BundleRecordsWhichPutMethodStoredEachEntry) {
  java::Recording rec;
  android::Bundle bundle;
  bundle.PutInt("level", 3);
  bundle.PutLong("score", int64_t{3});
  bundle.PutString("name", "tower");
  bundle.PutDouble("ratio", 0.5);
  EXPECT_THAT(rec.Signatures(java::CallRecord::Kind::Instance),
              ElementsAre("android.os.Bundle.putInt(java.lang.String, int)",
                          "android.os.Bundle.putLong(java.lang.String, long)",
                          "android.os.Bundle.putString(java.lang.String, java.lang.String)",
                          "android.os.Bundle.putDouble(java.lang.String, double)"));
  // Fatal on null, since the state is dereferenced right after.
  auto state = java::GetNativeState<java::framework::BundleState>(bundle.object());
  ASSERT_TRUE(state);
  std::vector<std::string> stored;
  for (const auto& e : state->Snapshot())
    stored.push_back(std::string(e.key) + ":" + e.putMethod + ":" + e.value.TypeName());
  EXPECT_THAT(stored, ElementsAre("level:putInt:int", "score:putLong:long", "name:putString:java.lang.String",
                                  "ratio:putDouble:double"));
  // Typed gets answer only for their own type, as Android's do.
  EXPECT_EQ(bundle.GetInt("level"), 3);
  // The entry exists but holds a long, so the int read gives the default 0. It neither converts
  // the 3 nor throws.
  EXPECT_EQ(bundle.GetInt("score"), 0);
  EXPECT_EQ(bundle.GetLong("score"), 3);
  EXPECT_EQ(bundle.Size(), 4);
}

// Bundles are made and dropped once a call: one made after another was dropped is still a new,
// empty object, and one a library still holds keeps its entries. Keys and texts are longer than
// a string keeps in place.
TEST_F(AndroidTest, ABundleMadeAfterAnotherWasDroppedIsANewEmptyObject) {
  const std::string key = "a key longer than any short string";
  const std::string text = "a value that is longer than a short string too";
  // Declared outside the block so that the object outlives the wrapper that made it. Its name is
  // saved while the first bundle is still alive, to compare later.
  java::Object held;
  std::string heldName;
  {
    android::Bundle first;
    first.PutString(key, text);
    first.PutInt("selection_position_l", 3);
    held = first.object();
    heldName = held.ToString();
  }
  // Three more bundles are made and dropped under the same key. If storage still in use were
  // handed out again, the held bundle would now read "replaced 2".
  for (int i = 0; i < 3; ++i) {
    android::Bundle dropped;
    dropped.PutString(key, "replaced " + std::to_string(i));
  }
  android::Bundle next;
  EXPECT_EQ(next.Size(), 0);
  EXPECT_FALSE(next.ContainsKey(key));
  // Identity is checked in two ways, by comparing the handles and by the printed name, because
  // either could be repeated when storage is reused.
  EXPECT_NE(next.object(), held);
  EXPECT_NE(next.object().ToString(), heldName);
  // Wraps the held object and creates no new one, so the old name and both entries must still be
  // there.
  const android::Bundle again(held);
  EXPECT_EQ(held.ToString(), heldName);
  EXPECT_EQ(again.GetString(key), text);
  EXPECT_EQ(again.GetInt("selection_position_l"), 3);
  EXPECT_EQ(again.Size(), 2);
}

TEST_F(AndroidTest, HashMapTakesObjectsOnly) {
  android::HashMap map;
  map.Put("a", "1");
  map.Put("a", "2");
  // The second put under "a" replaces the first, so the size stays 1. A missing key reads as null
  // and does not throw.
  EXPECT_EQ(map.Size(), 1);
  EXPECT_EQ(map.Get("a").AsString(), "2");
  EXPECT_TRUE(map.Get("missing").IsNull());
  // A bare int is not an Object: through JNI it would need boxing first.
  EXPECT_THROW(map.object().Call("put", "b", 5), java::Exception);
}

TEST_F(AndroidTest, OnlyWebLinksHaveAnAppToOpenThem) {
  android::Activity activity = android::Activity::Current();
  android::PackageManager pm = activity.GetPackageManager();
  // HTTP in capitals must open, so the scheme is matched without regard to case. A web scheme
  // alone is not enough, as the address with a space shows.
  const struct {
    const char* link;
    bool opens;
  } cases[] = {
      {"https://example.org/ostrel?x=1", true},
      {"HTTP://example.org/", true},
      {"market://details?id=org.example.game", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://example.org/a b", false},  // not one plain address
  };
  for (const auto& c : cases) {
    android::Intent intent(android::kActionView, android::Uri::Parse(c.link));
    intent.AddCategory(android::kCategoryBrowsable);
    EXPECT_EQ(static_cast<bool>(intent.ResolveActivity(pm)), c.opens) << c.link;
    // The question can be asked from the intent or from the package manager, and both must give
    // the same answer.
    EXPECT_EQ(static_cast<bool>(pm.ResolveActivity(intent)), static_cast<bool>(intent.ResolveActivity(pm)))
        << c.link;
    const std::string before = App::LastOpenedURL();
    Log::SetMuted(true);
    if (c.opens) {
      activity.StartActivity(intent);
      EXPECT_EQ(App::LastOpenedURL(), c.link);
    } else {
      try {
        activity.StartActivity(intent);
        // Records the failure and goes on, where FAIL would leave the test with the log still
        // muted.
        ADD_FAILURE() << c.link << " must not open";
      } catch (const java::Exception& e) {
        EXPECT_EQ(e.javaClass(), android::kActivityNotFoundException) << c.link;
      }
      EXPECT_EQ(App::LastOpenedURL(), before) << c.link;
    }
    // Muting is one switch for the whole log, so it is undone in each round. The expected
    // exception is caught inside the round, which lets control reach this line.
    Log::SetMuted(false);
  }
}

TEST_F(AndroidTest, WebLinkStartedOnTheUiThreadOpensFromTheMainThread) {
  android::Activity activity = android::Activity::Current();
  // The activity is captured by value because the runnable may run later on the UI thread.
  activity.RunOnUiThread([activity] {
    activity.StartActivity(
        android::Intent(android::kActionView, android::Uri::Parse("https://example.org/ui")));
  });
  // The address is checked only after a frame has run, since the opening is handed over to the
  // main thread.
  Step();
  EXPECT_EQ(App::LastOpenedURL(), "https://example.org/ui");
}

TEST_F(AndroidTest, InstalledPackagesComeFromTheStoredSettings) {
  android::PackageManager pm = android::Activity::Current().GetPackageManager();
  EXPECT_THROW(pm.GetPackageInfo("org.example.other"), java::Exception);
  // The same package manager sees this change, so the list is read at the call and not when pm was
  // made. The names are split at commas and the space after the comma is dropped.
  Settings::SetString(android::desktop::kInstalledPackagesKey, "org.example.other, org.example.third");
  EXPECT_EQ(pm.GetPackageInfo("org.example.other").Get("packageName").AsString(), "org.example.other");
  EXPECT_TRUE(pm.GetPackageInfo("org.example.third"));
  // EXPECT_THROW would check only the C++ type. Catching the exception gives access to the Java
  // class name it carries.
  try {
    pm.GetPackageInfo("org.example.missing");
    FAIL();
  } catch (const java::Exception& e) {
    EXPECT_EQ(e.javaClass(), android::kNameNotFoundException);
  }
  // A launch intent resolves for an installed package only.
  java::Object launch = pm.object().Call("getLaunchIntentForPackage", "org.example.other").AsObject();
  ASSERT_TRUE(launch);
  EXPECT_TRUE(android::Intent(launch).ResolveActivity(pm));
  // For a package that is not installed the answer is null, unlike GetPackageInfo, which throws.
  EXPECT_TRUE(pm.object().Call("getLaunchIntentForPackage", "org.example.missing").IsNull());
}

TEST_F(AndroidTest, FirstInstallTimeIsRecordedOnceInTheDataFolder) {
  android::PackageManager pm = android::Activity::Current().GetPackageManager();
  const int64_t first = pm.GetPackageInfo(App::PackageName()).Get("firstInstallTime").AsLong();
  auto text = Files::ReadText(Files::DataPath(android::desktop::kInstallRecordFile));
  ASSERT_TRUE(text);
  auto record = Json::Parse(*text);
  ASSERT_TRUE(record);
  // JSON numbers are read as double, which holds whole numbers exactly up to 2^53, so the cast
  // gives back a time below that unchanged.
  EXPECT_EQ(static_cast<int64_t>((*record)["firstInstallTime"].AsNumber()), first);
  // A later start keeps it.
  RestartEngine();
  // The handle is fetched again, so the answer comes from the restarted engine and must be read
  // from the record.
  pm = android::Activity::Current().GetPackageManager();
  EXPECT_EQ(pm.GetPackageInfo(App::PackageName()).Get("firstInstallTime").AsLong(), first);
}

TEST_F(AndroidTest, MoveTaskToBackRunsTheHostHandlerOnTheMainThread) {
  bool onMain = false;
  // The request comes from the UI thread, yet the handler must run on the main one. The flag
  // starts as false, so a handler that never runs fails the test too.
  java::framework::SetMoveTaskToBackHandler([&] { onMain = java::IsMainThread(); });
  android::Activity activity = android::Activity::Current();
  activity.RunOnUiThread([activity] { activity.MoveTaskToBack(false); });
  Step();
  EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace ostrel::test
