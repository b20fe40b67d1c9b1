/*
 * Moves each constructor argument into the member of the same name; inside the parentheses the
 * name means the parameter.
 */
#include "promotion/DownloadTask.h"

namespace GameCenter::Util {

DownloadTask::DownloadTask(std::string filePath, std::string url, std::string md5,
                           std::function<void(DownloadTask&)> OnDownloadCompelete)
    : filePath(std::move(filePath)),
      url(std::move(url)),
      md5(std::move(md5)),
      OnDownloadCompelete(std::move(OnDownloadCompelete)) {}

}  // namespace GameCenter::Util
