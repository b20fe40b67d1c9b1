/*
 * Puts the promotion module's logging, file MD5 and JSON check on top of the platform's own;
 * FromJson and TryFromJson both pass through ParseArray before they read a record.
 */
#include "promotion/Utils.h"

#include "platform/Hash.h"

using namespace ostrel;

namespace GameCenter::Util {

void Utils::Log(std::string_view msg, std::string_view tag) {
  ostrel::Log::Dev(std::string(tag) + "----" + std::string(msg));
}

void Utils::LogError(std::string_view msg, std::string_view tag) {
  if (ostrel::Log::IsDevelopmentBuild()) ostrel::Log::Error(std::string(tag) + "----" + std::string(msg));
}

std::string Utils::CalculateMD5Hash(std::string_view filePath) {
  return FileMd5::Now(filePath);
}

std::optional<Json> Utils::ParseArray(std::string_view json) {
  std::string error;
  auto tree = Json::Parse(json, &error);
  // Valid JSON can still be an object or a number, which is refused too because the caller walks
  // over elements.
  if (!tree || !tree->IsArray()) {
    ostrel::Log::Warn("promotion: expected a JSON array, got " +
                      (tree ? std::string("another value") : error));
    return std::nullopt;
  }
  return tree;
}

}  // namespace GameCenter::Util
