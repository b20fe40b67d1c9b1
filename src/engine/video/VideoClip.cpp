/*
 * Builds clip handles from a path alone, without opening the file, so a missing or broken one
 * shows up only when it is decoded.
 */
#include "platform/Files.h"
#include "platform/Video.h"

namespace ostrel {

std::shared_ptr<VideoClip> VideoClip::FromPackage(std::string_view relative) {
  return FromFile(Files::PackageAssetPath(relative));
}

std::shared_ptr<VideoClip> VideoClip::FromFile(std::string path) {
  auto clip = std::make_shared<VideoClip>();
  std::string name = path;
  if (const size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  // "intro.final.mp4" becomes "intro.final"; a name whose only dot comes first stays whole.
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  clip->name_ = std::move(name);
  clip->path_ = std::move(path);
  return clip;
}

}  // namespace ostrel
