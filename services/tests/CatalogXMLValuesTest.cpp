// The base64 text of the exchange file's values: digits are gathered from text in pieces up
// to a limit (a piece that would pass it adds nothing and is refused), everything else is
// skipped, and the digits decode to their bytes, a last group of two or three digits
// included and a single last digit dropped.

#include "services/exchange/xml/CatalogXMLValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CatalogXMLValues, Base64DigitsAreGatheredWithinTheLimitAndDecoded)
{
    struct Case {
        const char* what;
        std::vector<std::wstring> pieces;
        std::size_t limit;
        bool ok;            // every piece was taken
        std::string digits; // kept at the end
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"whole groups with padding", {L"TW9u", L"ZGF5AA=="}, 100, true, "TW9uZGF5AA", {'M', 'o', 'n', 'd', 'a', 'y', 0}},
        {"lines and spaces skipped", {L"\n  QU\r\n", L" JD \t"}, 100, true, "QUJD", {'A', 'B', 'C'}},
        {"a last group of three digits", {L"QUI="}, 100, true, "QUI", {'A', 'B'}},
        {"a last single digit carries no byte", {L"QUJDR"}, 100, true, "QUJDR", {'A', 'B', 'C'}},
        {"digits up to the limit exactly", {L"QU", L"JD"}, 4, true, "QUJD", {'A', 'B', 'C'}},
        {"a piece past the limit adds nothing", {L"QU", L"JDR", L"="}, 4, false, "QU", {'A'}},
        {"non-digits do not count to the limit", {L"Q U J D ===="}, 4, true, "QUJD", {'A', 'B', 'C'}},
        {"wide characters are not digits", {L"Q\u00c1UJD\u2003"}, 100, true, "QUJD", {'A', 'B', 'C'}},
        {"nothing", {L"", L"  "}, 100, true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string digits;
        bool ok = true;
        for (const std::wstring& piece : c.pieces)
            ok = VQCatXML::CollectBase64Digits(piece, digits, c.limit) && ok;
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(digits, c.digits);
        std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5, 6, 7, 8, 9};
        VQCatXML::DecodeBase64Digits(digits, bytes);
        EXPECT_EQ(bytes, c.bytes);
    }
}

} // namespace
