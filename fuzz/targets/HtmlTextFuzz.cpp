// HTML pages read for their text, in any encoding the page or its first bytes name: the
// reader either declines the page or hands out its text in a bounded number of pieces.

#include "fuzz/support/FuzzSupport.h"
#include "fulltext/extract/DocTextExtractors.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::shared_ptr<CDocTextExtractorI> extractor = MakeHtmlTextExtractor();
    static const std::filesystem::path page = qbfuzz::ScratchPath("page.html");
    {
        std::ofstream out(page, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CTextChunkSourcePtr text;
    if (FAILED(extractor->Open(page.wstring(), text)))
        return 0;
    QB_FUZZ_CHECK(text != nullptr);
    std::wstring chunk;
    HRESULT hr = S_OK;
    // A page of n bytes holds fewer than n + 1 chunks of text.
    for (std::size_t chunks = 0; (hr = text->NextChunk(chunk)) == S_OK; ++chunks)
        QB_FUZZ_CHECK(chunks <= size);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    const std::string page = "<html><head><style>p{}</style></head><body><p>a <b>heron</b> &amp; a snipe</p></body></html>";
    sink.Add("page", page);
    sink.Add("charset", "<meta charset=\"windows-1251\"><p>\xcf\xf0\xe8\xe2\xe5\xf2</p>");
    std::string little("\xff\xfe\0\0", 4);
    std::string big;
    for (const char c : page) {
        little += std::string{c, '\0', '\0', '\0'};
        big += std::string{'\0', '\0', '\0', c};
    }
    sink.Add("utf32le", little);
    sink.Add("utf32be", big);
    sink.Add("zeros", std::string(64, '\0'));
}
