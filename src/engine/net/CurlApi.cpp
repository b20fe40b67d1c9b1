#include "engine/net/CurlApi.h"

namespace ostrel {

const CurlApi* LoadCurl() {
  // libcurl keeps one soname across its versions.
  const CurlApi* api = LoadLazyApi<CurlApi>({"libcurl.so.4"}, [](CurlApi& t, const auto& find) {
    OSTREL_CURL_FUNCTIONS(OSTREL_LAZY_RESOLVE)
    if (t.curl_global_init) t.curl_global_init(CURL_GLOBAL_DEFAULT);
  });
  return api;
}

}  // namespace ostrel
