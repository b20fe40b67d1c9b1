#pragma once
// The kind of a level in the level calls of the analytics bridge.
#include <cstdint>

enum class QuestType : int32_t { NEW = 0, MAIN = 1, SUB = 2 };
