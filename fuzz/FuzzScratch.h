#pragma once
// The private folders of one fuzz process: a data folder and a package-resources folder in a fresh
// temporary directory (in memory when /dev/shm is there), emptied between inputs so that every input
// starts from the same state. Warnings and errors are muted (bad input is the point) unless
// OSTREL_FUZZ_LOG is set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct FuzzScratch {
  // Once per process, from LLVMFuzzerInitialize; the folders are removed at exit.
  static void Start();
  static const std::string& DataDir();
  static const std::string& AssetsDir();
  // Writes `bytes` to a file under the data folder or the resources folder (folders made as needed).
  static void WriteData(std::string_view name, std::string_view bytes);
  static void WriteAsset(std::string_view relative, std::string_view bytes);
  // Removes everything the last input left in both folders.
  static void Clear();

  static std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
  }
};
