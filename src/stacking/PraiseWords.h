#pragma once
// The word that answers a landing: one per grade and one for a miss, each with its colour and
// size; the perfect word is the biggest and carries the combo count while a combo runs.
#include <glm/glm.hpp>
#include <string>
#include <string_view>

struct PraiseStyle {
  std::string_view word;
  glm::vec4 color{1};
  int fontSize = 96;
};

// grade: -1 miss, 0 edge, 1 normal, 2 good, 3 perfect (as the landing grade has it).
const PraiseStyle& PraiseFor(int grade);

// The shown text into `out` (its capacity reused): "Perfect x3" for a perfect landing in a run of
// three or more perfect landings in a row, else the grade's word.
void PraiseText(int grade, int perfectRun, std::string& out);
