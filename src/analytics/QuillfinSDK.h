#pragma once
// The static facade of the analytics bridge. Until the bridge to the analytics library is in,
// every call is written to the development log only.
#include <initializer_list>
#include <string_view>

class QuillfinSDK {
 public:
  static void Init();
  static void SetPersonalizedAdAgree(bool agree);
  static void LogClick(std::string_view clickName, std::initializer_list<int> values);
  static void LogQuestCompleted(int questId);
  static void LogQuestFailed(int questId);
};
