/*
 * Builds sample documents in memory as exact bytes, the PDF by appending its parts and noting
 * where each object starts. EveryKindOfDocument pairs each sample with a lower-case word from its
 * text and takes its PDF from MakePdf.
 */
#include "testsupport/fulltext/TestDocuments.h"

#include <cstdio>
#include <vector>

namespace fttest {

std::string MakePdf(const std::string& asciiText)
{
    // The text goes in unescaped, so it must hold no backslash or unbalanced parenthesis.
    const std::string content = "BT /F1 18 Tf 40 700 Td (" + asciiText + ") Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Noted before the object is appended: the 9-byte header puts object 1 at 9, and its 49
        // bytes put object 2 at 58.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        char line[32];
        // Each entry must be 20 bytes long, hence the zero-padded offset and the space before the
        // line feed.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::vector<STestDocument> EveryKindOfDocument()
{
    // The first text is split in two literals because the hex escape would otherwise take in the
    // following "e". The UTF-16 text is given its length, 2 bytes of mark plus 6 times 2, since it
    // holds zero bytes.
    return {
        {"ansi.txt", "Stra\xDF" "enbahn fahren", L"stra\u00dfenbahn"},
        {"utf8.txt", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 river", L"\u043c\u043e\u0441\u043a\u0432\u0430"},
        {"utf8bom.txt", "\xEF\xBB\xBF\xC3\xA9l\xC3\xA9phant", L"\u00e9l\u00e9phant"},
        {"utf16.txt", std::string("\xFF\xFEq\0u\0o\0k\0k\0a\0", 14), L"quokka"},
        {"page.html", "<html><body><p>capybara</p></body></html>", L"capybara"},
        {"letter.rtf", "{\\rtf1\\ansi narwhal\\par}", L"narwhal"},
        {"report.pdf", MakePdf("axolotl"), L"axolotl"},
    };
}

} // namespace fttest
