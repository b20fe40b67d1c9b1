/*
 * Gives compile-time constants in five groups, one each for click, move, show, hide and operation,
 * with no state and no functions. A group starts with an int id, the type QuillfinSDK::LogEvent
 * takes as its event, and goes on with key texts that can name the entries of the Hashtable passed
 * beside it. QuillfinInAppSDKCore::ToBundle copies such entries into an Android Bundle under the
 * same key text, so a changed literal here changes what the Java side receives.
 */
#pragma once
// The analytics library's event vocabulary: an event id for each kind of event and the keys of
// its parameters (the field in lower case; "_s" marks a text value, "_l" an integer).
#include <string_view>

// The end of a constant's name follows the suffix of its text: _STRING goes with "_s" and _INT
// with "_l". The suffix is only part of the text, though. ToBundle picks the Bundle method from
// the kind of the value, so the caller has to supply a value that fits the key.
class QuillfinEventKeys {
 public:
  // Key texts are unique only inside a group. "name_s" occurs in all five, so the id is what tells
  // a click's name from a move's.
  static constexpr int WYXEX_CLICK = 0x04025875;
  static constexpr std::string_view WYXEX_CLICK_NAME_STRING = "name_s";
  static constexpr std::string_view WYXEX_CLICK_CATEGORY_STRING = "category_s";
  static constexpr std::string_view WYXEX_CLICK_TYPE_STRING = "type_s";
  static constexpr std::string_view WYXEX_CLICK_STYLE_STRING = "style_s";
  static constexpr std::string_view WYXEX_CLICK_ANIMATION_STRING = "animation_s";
  static constexpr std::string_view WYXEX_CLICK_PACKAGE_STRING = "package_s";
  static constexpr std::string_view WYXEX_CLICK_POSITION_STRING = "position_s";
  // The coordinates are integer entries of their own beside the text entry "position_s". The keys
  // differ, so one table can hold all three without one replacing another.
  static constexpr std::string_view WYXEX_CLICK_POSITION_X_INT = "position_x_l";
  static constexpr std::string_view WYXEX_CLICK_POSITION_Y_INT = "position_y_l";
  static constexpr std::string_view WYXEX_CLICK_TEXT_STRING = "text_s";
  static constexpr std::string_view WYXEX_CLICK_URL_STRING = "url_s";
  static constexpr std::string_view WYXEX_CLICK_CONTAINER_STRING = "container_s";
  static constexpr std::string_view WYXEX_CLICK_FROM_SOURCE_STRING = "from_source_s";
  static constexpr std::string_view WYXEX_CLICK_TO_DESTINATION_STRING = "to_destination_s";
  static constexpr std::string_view WYXEX_CLICK_RESULT_CODE_STRING = "result_code_s";
  static constexpr std::string_view WYXEX_CLICK_FLAG_STRING = "flag_s";
  static constexpr std::string_view WYXEX_CLICK_ID_STRING = "id_s";
  static constexpr std::string_view WYXEX_CLICK_INPUT_LANGUAGE_STRING = "input_language_s";
  // An integer, unlike "position_s" above; the two keys are unrelated as far as a table is
  // concerned.
  static constexpr std::string_view WYXEX_CLICK_SELECTION_POSITION_INT = "selection_position_l";
  static constexpr std::string_view WYXEX_CLICK_FROM_PAGE_STRING = "from_page_s";

  // A move has two ends, so its position keys come in from_ and to_ forms, where a click has a
  // single position.
  static constexpr int WYXEX_MOVE = 0x04020475;
  static constexpr std::string_view WYXEX_MOVE_NAME_STRING = "name_s";
  static constexpr std::string_view WYXEX_MOVE_CATEGORY_STRING = "category_s";
  static constexpr std::string_view WYXEX_MOVE_TYPE_STRING = "type_s";
  static constexpr std::string_view WYXEX_MOVE_CONTAINER_STRING = "container_s";
  static constexpr std::string_view WYXEX_MOVE_PACKAGE_STRING = "package_s";
  static constexpr std::string_view WYXEX_MOVE_FROM_POSITION_STRING = "from_position_s";
  static constexpr std::string_view WYXEX_MOVE_TO_POSITION_STRING = "to_position_s";
  // The X and Y keys of the start stand here and those of the end further down, after the source
  // and destination; the order of the constants has no effect.
  static constexpr std::string_view WYXEX_MOVE_FROM_POSITION_X_INT = "from_position_x_l";
  static constexpr std::string_view WYXEX_MOVE_FROM_POSITION_Y_INT = "from_position_y_l";
  static constexpr std::string_view WYXEX_MOVE_FROM_SOURCE_STRING = "from_source_s";
  static constexpr std::string_view WYXEX_MOVE_TO_DESTINATION_STRING = "to_destination_s";
  static constexpr std::string_view WYXEX_MOVE_TO_POSITION_X_INT = "to_position_x_l";
  static constexpr std::string_view WYXEX_MOVE_TO_POSITION_Y_INT = "to_position_y_l";
  static constexpr std::string_view WYXEX_MOVE_RESULT_CODE_STRING = "result_code_s";

  static constexpr int WYXEX_SHOW = 0x04020275;
  static constexpr std::string_view WYXEX_SHOW_NAME_STRING = "name_s";
  static constexpr std::string_view WYXEX_SHOW_STYLE_STRING = "style_s";
  static constexpr std::string_view WYXEX_SHOW_ANIMATION_STRING = "animation_s";
  static constexpr std::string_view WYXEX_SHOW_CONTAINER_STRING = "container_s";
  static constexpr std::string_view WYXEX_SHOW_FROM_SOURCE_STRING = "from_source_s";
  // The key texts for duration and interval name no unit, and only this group has them.
  static constexpr std::string_view WYXEX_SHOW_DURATION_INT = "duration_l";
  static constexpr std::string_view WYXEX_SHOW_INTERVAL_INT = "interval_l";
  static constexpr std::string_view WYXEX_SHOW_FLAG_STRING = "flag_s";
  static constexpr std::string_view WYXEX_SHOW_TEXT_STRING = "text_s";
  static constexpr std::string_view WYXEX_SHOW_TYPE_STRING = "type_s";

  // The smallest group. It shares "name_s" and "flag_s" with the show group, while "reason_s" and
  // "path_count_l" occur nowhere else.
  static constexpr int WYXEX_HIDE = 0x04021E75;
  static constexpr std::string_view WYXEX_HIDE_NAME_STRING = "name_s";
  static constexpr std::string_view WYXEX_HIDE_TRIGGER_STRING = "trigger_s";
  static constexpr std::string_view WYXEX_HIDE_REASON_STRING = "reason_s";
  static constexpr std::string_view WYXEX_HIDE_FLAG_STRING = "flag_s";
  static constexpr std::string_view WYXEX_HIDE_PATH_COUNT_INT = "path_count_l";

  // Has every key text of the move group and adds "action_s", "trigger_s" and "url_s".
  static constexpr int WYXEX_OPERATION = 0x04021175;
  static constexpr std::string_view WYXEX_OPERATION_NAME_STRING = "name_s";
  static constexpr std::string_view WYXEX_OPERATION_CATEGORY_STRING = "category_s";
  static constexpr std::string_view WYXEX_OPERATION_TYPE_STRING = "type_s";
  static constexpr std::string_view WYXEX_OPERATION_CONTAINER_STRING = "container_s";
  static constexpr std::string_view WYXEX_OPERATION_ACTION_STRING = "action_s";
  static constexpr std::string_view WYXEX_OPERATION_PACKAGE_STRING = "package_s";
  static constexpr std::string_view WYXEX_OPERATION_FROM_SOURCE_STRING = "from_source_s";
  static constexpr std::string_view WYXEX_OPERATION_TO_DESTINATION_STRING = "to_destination_s";
  static constexpr std::string_view WYXEX_OPERATION_FROM_POSITION_STRING = "from_position_s";
  static constexpr std::string_view WYXEX_OPERATION_TO_POSITION_STRING = "to_position_s";
  static constexpr std::string_view WYXEX_OPERATION_FROM_POSITION_X_INT = "from_position_x_l";
  static constexpr std::string_view WYXEX_OPERATION_FROM_POSITION_Y_INT = "from_position_y_l";
  static constexpr std::string_view WYXEX_OPERATION_TO_POSITION_X_INT = "to_position_x_l";
  static constexpr std::string_view WYXEX_OPERATION_TO_POSITION_Y_INT = "to_position_y_l";
  static constexpr std::string_view WYXEX_OPERATION_TRIGGER_STRING = "trigger_s";
  static constexpr std::string_view WYXEX_OPERATION_URL_STRING = "url_s";
  static constexpr std::string_view WYXEX_OPERATION_RESULT_CODE_STRING = "result_code_s";
};
