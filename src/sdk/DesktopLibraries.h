#pragma once
// The desktop stand-ins of the Android ad, analytics and promotion libraries, installed into the
// in-process Java runtime under the libraries' own class names. The program's start-up point calls
// Install once, after Files, Settings and java::Runtime::Start; tests call it in their fixture.
#include "sdk/ads/AdLibrary.h"
#include "sdk/analytics/AnalyticsLibrary.h"
#include "sdk/promotion/PromotionLibrary.h"

namespace ostrel::sdk {

struct DesktopLibraryOptions {
  AdOptions ads;  // mode from `--ads MODE`
};

// Main thread. Idempotent; Runtime::Shutdown removes the libraries again.
void InstallDesktopLibraries(const DesktopLibraryOptions& options = {});

}  // namespace ostrel::sdk
