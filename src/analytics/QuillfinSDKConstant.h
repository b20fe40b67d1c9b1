#pragma once
// Values the analytics library's documentation publishes for its quest and gender fields.
#include <string_view>

class QuillfinSDKConstant {
 public:
  static constexpr std::string_view QUEST_STATUS_START = "a";
  static constexpr std::string_view QUEST_STATUS_FINISH = "c";
  static constexpr std::string_view QUEST_STATUS_FAILURE = "f";
  static constexpr std::string_view QUEST_TYPE_NEW = "new";
  static constexpr std::string_view QUEST_TYPE_MAIN = "main";
  static constexpr std::string_view QUEST_TYPE_SUB = "sub";
  static constexpr int GENDER_MALE = 1;
  static constexpr int GENDER_FEMALE = 2;
  static constexpr int GENDER_OTHER = 0;
};
