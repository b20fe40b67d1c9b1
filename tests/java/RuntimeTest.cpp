// The interop runtime: boxed calls and overload choice, absent classes, strict result reads,
// proxies called from other threads, the activity's UI thread, and the recording of every call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/java/ClassDef.h"
#include "engine/java/Looper.h"
#include "platform/Android.h"
#include "platform/App.h"
#include "support/JavaFixture.h"

namespace ostrel::test {
namespace {

using java::Args;
using java::Value;
using ::testing::ElementsAre;

class RuntimeTest : public JavaFixture {
 protected:
  void SetUp() override {
    JavaFixture::SetUp();
    // A probe class whose overloads name themselves.
    java::ClassBuilder b("com.example.Probe");
    for (const char* sig : {"(I)", "(J)", "(F)", "(D)", "(Z)", "(Ljava/lang/String;)", "(Ljava/lang/Object;)",
                            "(Landroid/content/Context;)", "(Landroid/app/Activity;)"}) {
      b.Static("pick", std::string(sig) + "Ljava/lang/String;", [sig](Args) { return Value(sig); });
    }
    b.Static("note", "(Ljava/lang/String;IZ)V", [](Args) { return Value(); })
        .Static("count", "()I", [](Args) { return Value(3); })
        .Static("broken", "()I", [](Args) { return Value("not an int"); })
        .Register();
    java::ClassBuilder("com.example.Listener")
        .AsInterface()
        .Abstract("onEvent", "(Ljava/lang/String;I)V")
        .Register();
  }
};

TEST_F(RuntimeTest, OverloadIsChosenByTheBoxedArgumentTypes) {
  java::Class probe = java::Class::Find("com.example.Probe");
  ASSERT_TRUE(probe);
  const android::Bundle bundle;
  const struct {
    Value arg;
    const char* chosen;
  } cases[] = {
      {Value(7), "(I)"},
      {Value(int64_t{7}), "(J)"},
      {Value(7.0f), "(F)"},
      {Value(7.0), "(D)"},
      {Value(true), "(Z)"},
      {Value("text"), "(Ljava/lang/String;)"},
      {Value(bundle.object()), "(Ljava/lang/Object;)"},
      {Value(android::Activity::Current().object()), "(Landroid/app/Activity;)"},
      {Value(android::Activity::Current().GetApplication()), "(Landroid/content/Context;)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(probe.CallStaticWith("pick", std::span<const Value>(&c.arg, 1)).AsString(), c.chosen)
        << "argument of type " << c.arg.TypeName();
  }
  // Null fits every reference overload; as in Java, the most specific one wins, and unrelated
  // ones (String and Activity) are ambiguous.
  java::ClassBuilder("com.example.Nulls")
      .Static("take", "(Ljava/lang/Object;)Ljava/lang/String;", [](Args) { return Value("object"); })
      .Static("take", "(Landroid/content/Context;)Ljava/lang/String;", [](Args) { return Value("context"); })
      .Static("take", "(Landroid/app/Activity;)Ljava/lang/String;", [](Args) { return Value("activity"); })
      .Register();
  EXPECT_EQ(java::Class::Find("com.example.Nulls").CallStatic("take", nullptr).AsString(), "activity");
  EXPECT_THROW(probe.CallStatic("pick", nullptr), java::Exception);
}

TEST_F(RuntimeTest, StaticCallIsRecordedWithJavaTypesAndThread) {
  java::Recording rec;
  java::Class::Find("com.example.Probe").CallStatic("note", "level", 3, true);
  auto calls = rec.CallsTo("com.example.Probe", "note");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Signature(), "com.example.Probe.note(java.lang.String, int, boolean)");
  EXPECT_THAT(calls[0].argValues, ElementsAre("level", "3", "true"));
  EXPECT_EQ(calls[0].thread, "main");
  EXPECT_EQ(calls[0].kind, java::CallRecord::Kind::Static);
  EXPECT_TRUE(calls[0].error.empty());
}

TEST_F(RuntimeTest, WrongArgumentTypeFailsAsOnAPhoneAndIsRecorded) {
  java::Recording rec;
  java::Class probe = java::Class::Find("com.example.Probe");
  // A long where the method takes an int: no such method, exactly as JNI would answer.
  try {
    probe.CallStatic("note", "level", int64_t{3}, true);
    FAIL() << "a long must not match an int parameter";
  } catch (const java::Exception& e) {
    EXPECT_EQ(e.javaClass(), "java.lang.NoSuchMethodError");
    EXPECT_THAT(e.what(), ::testing::HasSubstr("(java.lang.String, int, boolean)"));
  }
  EXPECT_THROW(probe.CallStatic("note", "level", 3), java::Exception);  // too few arguments
  auto calls = rec.CallsTo("com.example.Probe", "note");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Signature(), "com.example.Probe.note(java.lang.String, long, boolean)");
  EXPECT_FALSE(calls[0].error.empty());
  EXPECT_FALSE(calls[1].error.empty());
}

TEST_F(RuntimeTest, UnknownClassReadsAsAbsent) {
  EXPECT_FALSE(java::Class::Find("com.example.Missing"));
  EXPECT_TRUE(java::Class::Find("android.os.Bundle"));
  try {
    java::New("com.example.Missing");
    FAIL();
  } catch (const java::Exception& e) {
    EXPECT_EQ(e.javaClass(), "java.lang.ClassNotFoundException");
  }
  EXPECT_THROW(java::Class().CallStatic("anything"), java::Exception);
}

// A class deep below its ancestors still reaches their methods, its own override wins over
// theirs, and an overload only the root declares is found past all the overrides; a class is
// found by the name's text alone, not by what follows it in memory.
TEST_F(RuntimeTest, DeepHierarchiesResolveInheritedAndOverriddenMethods) {
  constexpr int kDepth = 10;
  const auto name = [](int level) { return "com.example.L" + std::to_string(level); };
  for (int i = 0; i < kDepth; ++i) {
    java::ClassBuilder b(name(i));
    if (i > 0) b.Extends(name(i - 1));
    b.Method("level", "()I", [i](const java::Object&, Args) { return Value(i); });
    if (i == 0) b.Method("level", "(Z)I", [](const java::Object&, Args) { return Value(100); });
    b.Register();
  }
  const java::Object leaf = java::New(name(kDepth - 1));
  EXPECT_EQ(leaf.Call("level").AsInt(), kDepth - 1);
  EXPECT_EQ(leaf.Call("level", true).AsInt(), 100);
  EXPECT_TRUE(leaf.IsInstanceOf("com.example.L0"));
  EXPECT_THROW(leaf.Call("level", 1), java::Exception);

  const std::string_view padded = "com.example.L9 and more";
  EXPECT_EQ(java::Class::Find(padded.substr(0, 14)).Name(), "com.example.L9");
  EXPECT_FALSE(java::Class::Find(padded.substr(0, 13)));
}

TEST_F(RuntimeTest, ResultsReadStrictly) {
  java::Class probe = java::Class::Find("com.example.Probe");
  EXPECT_EQ(probe.CallStatic("count").AsInt(), 3);
  EXPECT_THROW(probe.CallStatic("count").AsLong(), java::Exception);  // an int is not a long
  EXPECT_THROW(probe.CallStatic("count").AsString(), java::Exception);
  // A library that breaks its own declaration is caught at the boundary.
  EXPECT_THROW(probe.CallStatic("broken"), java::Exception);
}

TEST_F(RuntimeTest, ProxyCalledOnAnotherThreadReachesItsHandlerThere) {
  std::thread::id handlerThread;
  std::string method;
  std::vector<std::string> types;
  java::Object proxy = java::MakeProxy("com.example.Listener", [&](std::string_view m, Args args) {
    handlerThread = std::this_thread::get_id();
    method = m;
    for (const Value& a : args) types.push_back(a.TypeName() + "=" + a.ToString());
    return Value();
  });
  EXPECT_TRUE(proxy.IsInstanceOf("com.example.Listener"));
  java::Recording rec;
  std::thread::id caller;
  std::thread library([&] {
    caller = std::this_thread::get_id();
    proxy.Call("onEvent", "loaded", 2);
  });
  library.join();
  EXPECT_EQ(handlerThread, caller);
  EXPECT_NE(handlerThread, std::this_thread::get_id());
  EXPECT_EQ(method, "onEvent");
  EXPECT_THAT(types, ElementsAre("java.lang.String=loaded", "int=2"));
  auto calls = rec.CallsTo("com.example.Listener");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, java::CallRecord::Kind::Proxy);
  EXPECT_EQ(calls[0].threadId, caller);
  EXPECT_NE(calls[0].thread, "main");
  // The interface is declared, so a call that does not fit it never reaches the handler.
  method.clear();
  EXPECT_THROW(proxy.Call("onEvent", "loaded"), java::Exception);
  EXPECT_TRUE(method.empty());
}

TEST_F(RuntimeTest, RunOnUiThreadRunsOnTheActivitysOwnThreadInOrder) {
  android::Activity activity = android::Activity::Current();
  ASSERT_TRUE(activity);
  java::Recording rec;
  std::vector<std::string> ran;
  std::thread::id first, second;
  std::mutex m;
  activity.RunOnUiThread([&] {
    std::lock_guard lock(m);
    first = std::this_thread::get_id();
    ran.push_back("first:" + java::ThisThreadName());
    // On the UI thread itself, runOnUiThread runs at once.
    activity.RunOnUiThread([&] { ran.push_back("nested"); });
    ran.push_back("after nested");
  });
  activity.RunOnUiThread([&] {
    std::lock_guard lock(m);
    second = std::this_thread::get_id();
    ran.push_back("second");
  });
  ASSERT_TRUE(java::Runtime::WaitIdle(2.0));
  std::lock_guard lock(m);
  EXPECT_THAT(ran, ElementsAre("first:ui", "nested", "after nested", "second"));
  EXPECT_NE(first, std::this_thread::get_id());
  EXPECT_EQ(first, second);
  auto runs = rec.CallsTo("java.lang.Runnable", "run");
  ASSERT_EQ(runs.size(), 3u);
  for (const auto& r : runs) EXPECT_EQ(r.thread, "ui");
}

// A runnable is an object of its own: posting the same one twice runs it twice, and each made
// runnable has its own identity even when it wraps the same work.
TEST_F(RuntimeTest, ARunnablePostedTwiceRunsTwiceAndEachRunnableIsItsOwnObject) {
  android::Activity activity = android::Activity::Current();
  ASSERT_TRUE(activity);
  std::atomic<int> runs{0};
  auto work = [&] { ++runs; };
  java::Object runnable = java::MakeRunnable(work);
  EXPECT_TRUE(runnable.IsInstanceOf("java.lang.Runnable"));
  EXPECT_TRUE(runnable.IsProxy());
  activity.object().Call("runOnUiThread", runnable);
  activity.object().Call("runOnUiThread", runnable);
  ASSERT_TRUE(java::Runtime::WaitIdle(2.0));
  EXPECT_EQ(runs.load(), 2);
  java::Object other = java::MakeRunnable(work);
  EXPECT_FALSE(other == runnable);
  EXPECT_NE(other.ToString(), runnable.ToString());
  EXPECT_TRUE(runnable.Call("equals", runnable).AsBool());
  EXPECT_FALSE(runnable.Call("equals", other).AsBool());
  // Its interface is declared: a method it does not have fails as on a phone and never runs.
  EXPECT_THROW(runnable.Call("run", 1), java::Exception);
  EXPECT_EQ(runs.load(), 2);
}

TEST_F(RuntimeTest, DelayedLooperTasksFollowGameTime) {
  java::Looper worker("test-worker");
  std::atomic<int> ran{0};
  worker.PostDelayed(0.5, [&] { ++ran; });
  Step(29);
  EXPECT_EQ(ran.load(), 0);
  Step(1);  // 30 frames of 1/60 s are 0.5 s, within the engine's tolerance
  EXPECT_EQ(ran.load(), 1);
}

TEST_F(RuntimeTest, FieldsAreTypedAsDeclared) {
  android::Activity activity = android::Activity::Current();
  java::Object info = activity.GetPackageManager().GetPackageInfo(App::PackageName());
  EXPECT_EQ(info.Get("packageName").AsString(), App::PackageName());
  EXPECT_GT(info.Get("firstInstallTime").AsLong(), 0);
  EXPECT_THROW(info.Set("firstInstallTime", Value(5)), java::Exception);  // an int is not a long
  EXPECT_THROW(info.Get("noSuchField"), java::Exception);
}

}  // namespace
}  // namespace ostrel::test
