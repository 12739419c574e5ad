#pragma once
// Documents made by tests as bytes: a one-page PDF whose text is the given ASCII words.

#include <string>

namespace fttest {

// A valid PDF 1.4 file (Helvetica, one text line, cross-reference table with true offsets).
std::string MakePdf(const std::string& asciiText);

} // namespace fttest
