/*
 * Turns each click into a log line followed by a QuillfinSDK::LogClick call. The overloads differ
 * in which values they take and under which keys these go into the Hashtable; a click without
 * values sends no table. Line gathers the log text piece by piece in a buffer that belongs to the
 * thread.
 */
#include "analytics/WYXAnalytics.h"

#include <charconv>
#include <string>

#include "analytics/QuillfinSDK.h"
#include "platform/App.h"

using namespace ostrel;

namespace WYX {

namespace {
// Events are logged many times a game: each line is built in a buffer kept for the next one.
class Line {
 public:
  explicit Line(std::string_view start) : text_(Buffer()) {
    // Drops the previous line's text, which is still in the shared buffer.
    text_.clear();
    text_ += start;
  }
  // A temporary Line dies at the end of its statement, so the text is logged there, before the
  // LogClick call that follows.
  ~Line() { Log::Info(text_); }
  Line& operator<<(std::string_view part) {
    text_ += part;
    return *this;
  }
  Line& operator<<(int value) {
    // Enough for a 32-bit int: -2147483648 takes 11 characters. to_chars adds no terminating zero,
    // hence the append up to end.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
    return *this;
  }

 private:
  // One string per thread, so threads do not mix their texts. Two Lines alive at once on one
  // thread would share it, and the second would wipe the first.
  static std::string& Buffer() {
    thread_local std::string text;
    return text;
  }
  std::string& text_;
};

// The log line texts are read by the makers' log tools; they keep their historic wording.
void LogTwoInts(std::string_view name, int value1, int value2) {
  Line("----------ClickRecordInt(string name, int value1,int value2, AnalyticsType type)name:")
      << name << " value1:" << value1 << " value2:" << value2;
}
}  // namespace

void WYXAnalytics::Click(std::string_view name) {
  Line("----------ClickRecordInt(string name)name:") << name;
  QuillfinSDK::LogClick(name);
}

void WYXAnalytics::ClickRecordInt(std::string_view name, int value) {
  Line("----------ClickRecordInt(string name, int value, AnalyticsType type)name:")
      << name << " value:" << value;
  QuillfinSDK::LogClick(name, Hashtable{{POSITION_X, value}});
}

void WYXAnalytics::ClickRecordInt(std::string_view name, int value1, int value2) {
  LogTwoInts(name, value1, value2);
  QuillfinSDK::LogClick(name, Hashtable{{POSITION_X, value1}, {POSITION_Y, value2}});
}

void WYXAnalytics::ClickRecordInt(std::string_view name, int value1, int value2, int value3) {
  LogTwoInts(name, value1, value2);
  QuillfinSDK::LogClick(name,
                        Hashtable{{POSITION_X, value1}, {POSITION_Y, value2}, {SELECTION_POSITION, value3}});
}

void WYXAnalytics::ClickRecordString(std::string_view name, std::string_view value) {
  Line("----------ClickRecordInt(string name, int value, AnalyticsType type)name:")
      << name << " value:" << value;
  QuillfinSDK::LogClick(name, Hashtable{{FLAG, value}});
}

void WYXAnalytics::ClickRecordString(std::string_view name, std::string_view values, int valuei) {
  Line("----------ClickRecordInt(string name, string value,int valuei, AnalyticsType type)name:")
      << name << " values:" << values << " valuei:" << valuei;
  // With values "gold" and valuei 3 the table holds flag_s = "gold" and position_x_l = 3.
  QuillfinSDK::LogClick(name, Hashtable{{FLAG, values}, {POSITION_X, valuei}});
}

}  // namespace WYX
