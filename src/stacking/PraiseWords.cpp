/*
 * Maps a landing grade to fixed text, colour and size, and builds the final wording for perfect
 * landings.
 */
#include "stacking/PraiseWords.h"

namespace {
const PraiseStyle kMiss{"Miss!", {0.95f, 0.32f, 0.36f, 1}, 104};
const PraiseStyle kGrades[] = {
    {"Close!", {1, 0.6f, 0.25f, 1}, 88},        // edge
    {"Nice", {0.6f, 0.85f, 1, 1}, 92},          // normal
    {"Great!", {0.45f, 0.95f, 0.45f, 1}, 106},  // good
    {"Perfect", {1, 0.86f, 0.2f, 1}, 124},      // perfect
};
}  // namespace

const PraiseStyle& PraiseFor(int grade) {
  // Any grade outside 0 to 3 counts as a miss, which also keeps the table index in range.
  if (grade < 0 || grade > 3) return kMiss;
  return kGrades[grade];
}

void PraiseText(int grade, int perfectRun, std::string& out) {
  out.assign(PraiseFor(grade).word);
  // A run of 2 gives "Perfect x2", a run of 1 "Perfect!"; the table's word has no mark of its own
  // for this reason.
  if (grade == 3 && perfectRun >= 2) {
    out += " x";
    out += std::to_string(perfectRun);
  } else if (grade == 3) {
    out += '!';
  }
}
