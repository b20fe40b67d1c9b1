#pragma once
// One file to fetch: where it goes, where it comes from, the MD5 an existing copy must have to be
// kept (anything that is not a lowercase MD5, such as "", never matches), and what to do once it
// arrived. Tasks are told apart by identity, so keep them by shared pointer.
#include <functional>
#include <string>

namespace GameCenter::Util {

class DownloadTask {
 public:
  DownloadTask(std::string filePath, std::string url, std::string md5,
               std::function<void(DownloadTask&)> OnDownloadCompelete);

  std::string filePath;
  std::string url;
  std::string md5;
  std::function<void(DownloadTask&)> OnDownloadCompelete;
};

}  // namespace GameCenter::Util
