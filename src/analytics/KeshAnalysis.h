#pragma once
// A one-shot device ping to the makers' analysis service: the device id and the package id as a
// form POST. Pings wait for each other, so at most one request is in flight. Main thread.
//
// The service's address is configuration: the service base "analysis" (Http::SetServiceBase, or
// the environment variable OSTREL_ANALYSIS_URL) followed by "/analysis.php". Without one, no
// ping is sent.
#include <string>
#include <string_view>

#include "platform/Routine.h"
#include "platform/Scene.h"

class KeshAnalysis : public ostrel::Component {
 public:
  static constexpr std::string_view ServiceName = "analysis";
  static constexpr std::string_view ServicePath = "/analysis.php";

  // Starts one ping on the persistent carrier object "KeshAnalysis".
  static void Analysis();
  // The service's full address; "" until the first ping takes it from the service base.
  static std::string analysis_url;
  // True while a ping request is in flight.
  static bool isPending;

  std::string_view TypeName() const override { return "KeshAnalysis"; }
  void Describe(ostrel::FieldWriter& out) const override;

 private:
  static std::string Base64Encode(std::string_view str);
  static ostrel::Routine PostUrl(std::string url, std::string devices, std::string package);
};
