#pragma once
// Engine-internal: numbers to text and back as std::to_chars and std::from_chars do, for the
// browser's C++ library, which has neither for floating point.
//
// ShortestText: the shortest text that reads back as the same float or double, in the form
// std::to_chars gives without a format (fixed or scientific, whichever is shorter; fixed on a
// tie). The browser's C++ library has no floating-point to_chars; SearchedText builds the same
// text from printf's correctly rounded digits, and is what that build uses.
#include <string>
#include <string_view>

namespace ostrel::java {

std::string ShortestText(double v);
std::string ShortestText(float v);

std::string SearchedText(double v);
std::string SearchedText(float v);

// The whole of `text` as a double, as std::from_chars reads it (no leading space or '+', no
// hexadecimal); false when it is not one. The browser build's reads through strtod.
bool ReadDouble(std::string_view text, double& out);
bool ReadDoubleWithStrtod(std::string_view text, double& out);

}  // namespace ostrel::java
