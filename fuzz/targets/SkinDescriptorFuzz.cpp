// A skin descriptor as any file in a styles folder may hold it: parsing never fails
// otherwise than by refusing, and what it accepts has a name and at least one colour
// scheme, each with an ini file name, a scheme and sizes.

#include "app/shell/themes/VQSkinFiles.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QBUI::SSkinRecord record;
    if (!QBUI::ParseSkinDescriptor(bytes, record))
        return 0;
    QB_FUZZ_CHECK(!record.displayName.empty() && record.displayName.size() <= QBUI::kMaxSkinNameLength);
    QB_FUZZ_CHECK(!record.schemes.empty());
    for (const QBUI::SSkinColorScheme& scheme : record.schemes) {
        QB_FUZZ_CHECK(scheme.iniFileName.ends_with(L".ini"));
        QB_FUZZ_CHECK(!scheme.scheme.empty() && !scheme.sizes.empty());
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("office", std::string("Name=Office 2007\r\n; schemes\r\n[File.NormalBlue]\r\nColorSchemes = NormalColor\r\n"
                                   "Sizes = NormalSize\r\n[File.NormalAqua]\r\nSizes=NormalSize\r\nColorSchemes=Aqua\r\n"));
    sink.Add("sections", std::string("\xEF\xBB\xBFName=X\n[File.A]\nSizes=s\n[ColorScheme.Y]\nColorSchemes=Y\n"
                                     "[FILE]\ncolorschemes=c\nsizes=\xFF\n[File.B\n=x\n"));
}
