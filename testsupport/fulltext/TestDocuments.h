#pragma once
// Documents made by tests as bytes: a one-page PDF whose text is the given ASCII words, and
// one document of every kind the file-content index reads, each with a word of its own.

#include <string>
#include <vector>

namespace fttest {

// A valid PDF 1.4 file (Helvetica, one text line, cross-reference table with true offsets).
std::string MakePdf(const std::string& asciiText);

struct STestDocument {
    const char* file;
    std::string bytes;
    const wchar_t* word; // as the index finds it (lower case)
};

// ANSI, UTF-8 without and with a byte-order mark, UTF-16LE, HTML, RTF and PDF.
std::vector<STestDocument> EveryKindOfDocument();

} // namespace fttest
