// URLs of web links (typed by the user, imported from web-link lists and catalogues made
// elsewhere): split and rebuilt into the one stored form, and masked for display.

#include "core/text/CVQUrl.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::wstring text = qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    MaskUrlPassword(text);
    CVQUrl url;
    if (!url.Crack(text))
        return 0;
    // The stored form is a fixed point: splitting it again gives the same parts.
    const std::wstring built = url.Build();
    CVQUrl again;
    QB_FUZZ_CHECK(again.Crack(built));
    QB_FUZZ_CHECK(again.Build() == built);
    QB_FUZZ_CHECK(again.GetHostName() == url.GetHostName() && again.GetUrlPath() == url.GetUrlPath());
    // What the user sees of the stored form never holds its password.
    if (!url.GetPassword().empty()) {
        CVQUrl shown;
        QB_FUZZ_CHECK(shown.Crack(MaskUrlPassword(built)));
        QB_FUZZ_CHECK(shown.GetPassword() == L"***" && shown.GetHostName() == url.GetHostName());
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    const std::wstring urls[] = {L"www.example.com/docs", L"https://example.com:8443/a?b=1#c",
                                 L"ftp://ann:s3cret@files.example.org/pub", L"mailto:ann@example.org",
                                 L"http://[::1]:8080/x", L"file:///home/ann/notes.txt", L"localhost:631/printers"};
    int i = 0;
    for (const std::wstring& u : urls)
        sink.Add("url-" + std::to_string(i++), qbwin::WideToUtf8(u));
}
