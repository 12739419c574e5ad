// Information-origin records as stored in catalogues ("SDAInfOr"): a record that the origin
// factory accepts is written back and must read as the same origin.

#include "core/archive/VQArchive.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/origins/CVQInfOriginCDAImpl.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "model/origins/CVQInfOriginWNetImpl.h"

#include <vector>

namespace {

std::vector<std::uint8_t> Record(const CVQInfOriginI& origin)
{
    // The save reports the record's length in size and the buffer is cut to it, so that comparing
    // two records compares the records alone.
    std::vector<BYTE> buffer;
    std::size_t size = 0;
    SaveBufSerializable(origin, buffer, size);
    buffer.resize(size);
    return buffer;
}

const CVQInfOriginFactory& Factory()
{
    // The static's initialiser runs the registration once, on the first call, however many inputs
    // follow. It stands before Instance() so that no record is read with the factories still
    // unregistered.
    static const bool registered = [] {
        RegisterInfOriginFactories();
        return true;
    }();
    (void)registered;
    return CVQInfOriginFactory::Instance();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CVQInfOriginPtr origin;
    if (Factory().CreateFromBuffer(data, size, origin) != S_OK)
        return 0;
    QB_FUZZ_CHECK(origin != nullptr);
    // The first rewrite is the reference, not the input: an accepted record may differ in bytes
    // from what is written for it, but writing the reread origin must give these same bytes.
    const std::vector<std::uint8_t> bytes = Record(*origin);
    CVQInfOriginPtr again;
    QB_FUZZ_CHECK(Factory().CreateFromBuffer(bytes.data(), bytes.size(), again) == S_OK);
    QB_FUZZ_CHECK(again->GetKind() == origin->GetKind());
    QB_FUZZ_CHECK(again->GetSerialText() == origin->GetSerialText());
    QB_FUZZ_CHECK(again->GetLabel() == origin->GetLabel());
    QB_FUZZ_CHECK(again->GetRootPath() == origin->GetRootPath());
    QB_FUZZ_CHECK(again->GetDriveKind() == origin->GetDriveKind());
    QB_FUZZ_CHECK(Record(*again) == bytes);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("fs", Record(CVQInfOriginFSImpl(0x1234ABCD, 5, L"E:\\", L"HOLIDAY 2004")));
    // The last text is empty here, while the "cda" seed ends in a character beyond the BMP.
    sink.Add("fs-linux", Record(CVQInfOriginFSImpl(0x0000ABCD, 3, L"/media/user/DISC/", L"")));
    sink.Add("wnet", Record(CVQInfOriginWNetImpl(0, 4, L"\\\\server\\share\\", L"share")));
    sink.Add("cda", Record(CVQInfOriginCDAImpl(0x7A0B8C0D, 5, L"/dev/sr0", L"Audio CD \U0001F3B5")));
}
