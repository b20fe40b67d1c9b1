#pragma once
// Engine-internal: the shortest text that reads back as the same float or double, in the form
// std::to_chars gives without a format (fixed or scientific, whichever is shorter; fixed on a
// tie). The browser's C++ library has no floating-point to_chars; SearchedText builds the same
// text from printf's correctly rounded digits, and is what that build uses.
#include <string>

namespace ostrel::java {

std::string ShortestText(double v);
std::string ShortestText(float v);

std::string SearchedText(double v);
std::string SearchedText(float v);

}  // namespace ostrel::java
