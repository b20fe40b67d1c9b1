#pragma once
// libcurl's functions, opened on the first request instead of at program start (see
// engine/core/LazyLibrary.h). Engine-internal; include this instead of <curl/curl.h>.
#ifndef CURL_DISABLE_TYPECHECK
#define CURL_DISABLE_TYPECHECK  // its checking macros would take over the table's member calls
#endif
#include <curl/curl.h>

#include "engine/core/LazyLibrary.h"

namespace ostrel {

// clang-format off
#define OSTREL_CURL_FUNCTIONS(X) \
  X(curl_global_init)           \
  X(curl_multi_init)            \
  X(curl_multi_wakeup)          \
  X(curl_multi_cleanup)         \
  X(curl_multi_add_handle)      \
  X(curl_multi_remove_handle)   \
  X(curl_multi_perform)         \
  X(curl_multi_info_read)       \
  X(curl_multi_poll)            \
  X(curl_easy_init)             \
  X(curl_easy_cleanup)          \
  X(curl_easy_setopt)           \
  X(curl_easy_getinfo)          \
  X(curl_easy_strerror)         \
  X(curl_slist_append)          \
  X(curl_slist_free_all)
// clang-format on

struct CurlApi {
  OSTREL_CURL_FUNCTIONS(OSTREL_LAZY_FUNCTION)
};

// The table, libcurl's global set-up done, on first call; null (after a warning) without libcurl.
// The first call comes from the main thread, before the network thread starts.
const CurlApi* LoadCurl();
// Only once LoadCurl has succeeded.
inline const CurlApi& Curl() {
  return *LoadCurl();
}

}  // namespace ostrel
