#include "analytics/QuillfinSDK.h"

#include <string>

#include "platform/App.h"

void QuillfinSDK::LogClick(std::string_view clickName, std::initializer_list<int> values) {
  std::string line = "logClick " + std::string(clickName);
  for (int v : values) line += " " + std::to_string(v);
  ostrel::Log::Dev(line);
}

void QuillfinSDK::LogQuestCompleted(int questId) {
  ostrel::Log::Dev("logQuestCompleted " + std::to_string(questId));
}

void QuillfinSDK::LogQuestFailed(int questId) {
  ostrel::Log::Dev("logQuestFailed " + std::to_string(questId));
}

void QuillfinSDK::Init() {
  ostrel::Log::Dev("QuillfinSDK init");
}

void QuillfinSDK::SetPersonalizedAdAgree(bool agree) {
  ostrel::Log::Dev(std::string("setPersonalizedAdAgree ") + (agree ? "true" : "false"));
}
