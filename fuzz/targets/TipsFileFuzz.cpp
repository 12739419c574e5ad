// The tips file as a user or a damaged install may leave it: every tip that is read is a
// line of the file within the caps, never blank, never a comment, and holds only
// characters that markup text may hold.

#include "app/shell/tips/VQTipsFile.h"
#include "fuzz/support/FuzzSupport.h"
#include "uifw/markup/CMarkupXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::wstring> tips = QBUI::ParseTips(bytes);
    QB_FUZZ_CHECK(tips.size() <= size / 2 + 1);
    for (const std::wstring& tip : tips) {
        QB_FUZZ_CHECK(!tip.empty() && tip.front() != L';' && tip.front() != L' ');
        QB_FUZZ_CHECK(tip.size() <= QBUI::kMaxTipBytes);
        for (wchar_t c : tip)
            QB_FUZZ_CHECK(c != L'\n' && (c == L'\t' || XTPExt::CMarkupXmlReader::IsAllowedChar(c)));
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("tips", std::string("\xEF\xBB\xBF; comment\r\nA <Bold>bold</Bold> tip.\r\n\r\n"
                                 "See <Hyperlink Tag=\"homepage\">the home page</Hyperlink>.\nLast"));
    sink.Add("hostile", std::string("a\0b\n", 4) + "\xFF\xFE\x01\n<Bold>unclosed\n   \n;x\n");
}
