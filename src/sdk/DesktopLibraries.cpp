/*
 * Sets up the ad library with its options, then analytics and promotion.
 */
#include "sdk/DesktopLibraries.h"

namespace ostrel::sdk {

void InstallDesktopLibraries(const DesktopLibraryOptions& options) {
  AdLibrary::Install(options.ads);
  AnalyticsLibrary::Install();
  PromotionLibrary::Install();
}

}  // namespace ostrel::sdk
