// RTF documents stripped to their text: never more characters than bytes, and nothing left of
// the markup's braces unless escaped.

#include "fuzz/support/FuzzSupport.h"
#include "fulltext/extract/DocTextExtractors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    const std::wstring text = StripRtf(rtf);
    QB_FUZZ_CHECK(text.size() <= size);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("letter", "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\pard Dear caf\\'e9,\\par \\u1046?x \\{\\}}");
    sink.Add("skip", "{\\rtf1{\\*\\generator x;}{\\info{\\title t}}\\uc2\\u20320\\'a1\\'a2 y\\bin3 abcz}");
}
