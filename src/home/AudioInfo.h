#pragma once
// One named clip of the audio manager's tables.
#include <memory>
#include <string>

#include "platform/Audio.h"

struct AudioInfo {
  std::string _audioName;
  std::shared_ptr<ostrel::AudioClip> _audioValue;
};
