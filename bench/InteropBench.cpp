// The analytics calls as the game makes them, from the click report down through the Java
// interop layer (class lookup, overload choice, boxed texts, a new Bundle filled per call), to a
// library that only reads what it is given. Reports the time of one call and the heap
// allocations each makes once warmed up (goal: none). The desktop library's own log line is left
// out, so what is counted is the calls alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "analytics/QuillfinInAppSDKCore.h"
#include "analytics/WYXAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/java/ClassDef.h"
#include "engine/java/framework/BundleState.h"
#include "platform/App.h"

namespace {
using namespace ostrel;
using java::Args;
using java::Value;

long g_heard = 0;

// The analytics class with the methods the benchmark reaches, each reading its arguments.
void InstallReader() {
  java::ClassBuilder b{std::string(QuillfinInAppSDKCore::SdkClassName)};
  b.Static("logClick", "(Ljava/lang/String;Landroid/os/Bundle;)V", [](Args a) {
    g_heard += static_cast<long>(a[0].AsStringView().size());
    if (auto bundle = java::GetNativeState<java::framework::BundleState>(a[1].AsObject()))
      for (const auto& e : bundle->Snapshot()) g_heard += static_cast<long>(e.key.size());
    return Value();
  });
  b.Static("logQuestBegin", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;II)V", [](Args a) {
    g_heard += a[0].AsInt();
    return Value();
  });
  b.Register();
}

class Session {
 public:
  Session() {
    std::string dir = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    if (char* made = mkdtemp(dir.data())) dir = made;
    dir_ = dir;
    Log::SetTerminalVerbose(false);  // the click reports' info lines
    engine_.Start({.dataDir = dir}, {.installLibraries = InstallReader});
  }
  ~Session() {
    engine_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  Engine engine_;
  std::string dir_;
};

// Warms `call` up, then times it and reports the heap allocations of each call.
template <class Fn>
void MeasureCalls(benchmark::State& state, Fn call) {
  Session session;
  for (int i = 0; i < 100; ++i) call(i);
  const long before = bench::Allocations();
  long calls = 0;
  for (auto _ : state) call(static_cast<int>(calls++));
  state.counters["allocs/call"] = static_cast<double>(bench::Allocations() - before) / std::max(calls, 1L);
  benchmark::DoNotOptimize(g_heard);
}

// A click with three whole-number parameters, one of them under a key longer than a short text.
void BM_ClickReport(benchmark::State& state) {
  MeasureCalls(state, [](int i) { WYX::WYXAnalytics::ClickRecordInt("1021 Game Complete", i, 2, 3); });
}
BENCHMARK(BM_ClickReport);

// A click with a text parameter and a number.
void BM_ClickReportWithText(benchmark::State& state) {
  MeasureCalls(state, [](int i) {
    WYX::WYXAnalytics::ClickRecordString("1040 Tower Place", "a tower's long name", i);
  });
}
BENCHMARK(BM_ClickReportWithText);

// A static call of six boxed arguments, texts among them, without a Bundle.
void BM_QuestCall(benchmark::State& state) {
  QuillfinInAppSDKCore core;
  MeasureCalls(state, [&core](int i) {
    core.LogQuestBegin(i, QuestType::MAIN, "quest id longer than short", "quest name", 1, 2);
  });
}
BENCHMARK(BM_QuestCall);

}  // namespace

BENCHMARK_MAIN();
