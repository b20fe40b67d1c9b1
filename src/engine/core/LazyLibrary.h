#pragma once
// Shared libraries opened on first use instead of at program start. FFmpeg and libcurl pull in
// well over a hundred further libraries, and a run that plays no video and sends no request
// should not pay for mapping and relocating them all before its first frame.
//
// A table of the functions used is filled in one go, the first time it is asked for:
//   #define MY_FUNCTIONS(X) X(curl_easy_init) X(curl_easy_cleanup)
//   struct CurlApi { MY_FUNCTIONS(OSTREL_LAZY_FUNCTION) };
//   const CurlApi* api = LoadLazyApi<CurlApi>({"libcurl.so.4"}, [](CurlApi& t, auto find) {
//     MY_FUNCTIONS(OSTREL_LAZY_RESOLVE) });
// Thread-safe; the table lives until exit.
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace ostrel {

// A member pointer to the C function of the same name, and the line that finds it.
#define OSTREL_LAZY_FUNCTION(name) decltype(&::name) name = nullptr;
#define OSTREL_LAZY_RESOLVE(name) t.name = reinterpret_cast<decltype(&::name)>(find(#name));

namespace detail {
// Opens every library (a soname each) and looks each name up in them in turn. False, with a
// warning naming what is missing, when a library does not open or a name is not found.
bool OpenLazyLibraries(std::initializer_list<const char*> sonames,
                       const std::function<void(const std::function<void*(const char*)>&)>& resolve);
}  // namespace detail

// The filled table, or null (after one warning) when the libraries or a function are missing.
template <class Api, class Resolve>
const Api* LoadLazyApi(std::initializer_list<const char*> sonames, Resolve resolve) {
  static Api table;
  static const Api* loaded = nullptr;
  static std::once_flag once;
  std::call_once(once, [&] {
    if (detail::OpenLazyLibraries(sonames, [&](const auto& find) { resolve(table, find); })) loaded = &table;
  });
  return loaded;
}

}  // namespace ostrel
