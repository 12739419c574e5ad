// Attribute groups as a catalogue stores them (the "BIN_AttrData" value: a count, then a
// length and a buffer record per group) and single attributes built from a type code and
// raw bytes. A value that loads is saved, and the saved form must load and save the same.

#include "testsupport/model/AttrGroupTestProviders.h"
#include "core/errors/VQError.h"
#include "model/attributes/ISAttrFactory.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/groups/CAttrGroupFactory.h"
#include "model/groups/CRKGenPool.h"
#include "fuzz/support/FuzzSupport.h"

#include <loki/Factory.h>

#include <cstring>

using namespace attrtest;

namespace {

using Bytes = std::vector<std::uint8_t>;
using UnknownKind = Loki::DefaultFactoryError<UINT, CVQAttrGroupI>::Exception;

// The group kinds and two providers, registered once as at start-up.
struct SSetup {
    SSetup()
        : file(L"FileProv", kFileCode, FileAttrs()), scanData(L"ScanData", kScanDataCode, ScanDataAttrs()),
          web(L"WebLink", 0x4B4E4C57, {{L"WLnkURL", ISATTR_STRING}, {L"WLnkLong", ISATTR_LONG},
                                       {L"WLnkDbl", ISATTR_DOUBLE}, {L"WLnkByte", ISATTR_BYTE}})
    {
        GetAttrGroupSerializerPool().Configure(10, CRKGenPool::kHoldForever, 20);
        GetAttrGroupFactory();
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({1, &CreateAttrGroupNull});
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({3, &CreateAttrGroupNone});
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({2, &CreateAttrGroupBlockForLoad});
    }
    CTestProvider file, scanData, web;
};

SSetup& Setup()
{
    static SSetup* setup = new SSetup; // lives to the end of the run
    return *setup;
}

bool Load(const Bytes& value, std::vector<CVQAttrGroupPtr>& groups)
{
    try {
        LoadAttrGroupsFromBuf(value.empty() ? nullptr : value.data(), value.size(), groups);
        return true;
    } catch (const CVQError&) {
        QB_FUZZ_CHECK(groups.empty());
        return false;
    } catch (const UnknownKind&) {
        return false;
    }
}

Bytes Save(const std::vector<CVQAttrGroupPtr>& groups)
{
    Bytes value;
    SaveAttrGroupsToBuf(groups, value);
    return value;
}

void RawValue(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    const std::uint32_t type = data[0] % 12;
    const auto length = static_cast<std::uint32_t>(size - 1);
    CVQISAttributePtr attr = CreateISAttribute(L"Raw", type, data + 1, length);
    if (!attr || attr->IsNull())
        return;
    const Bytes stored(attr->GetData(), attr->GetData() + attr->GetDataSize());
    // As a block hands it over: a pointer into the block even for an empty value.
    const std::uint8_t* bytes = stored.empty() ? data : stored.data();
    CVQISAttributePtr again = CreateISAttribute(L"Raw", type, bytes, static_cast<std::uint32_t>(stored.size()));
    QB_FUZZ_CHECK(again && !again->IsNull());
    QB_FUZZ_CHECK(Bytes(again->GetData(), again->GetData() + again->GetDataSize()) == stored);
    QB_FUZZ_CHECK(attr->Clone()->GetDataSize() == attr->GetDataSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Setup();
    RawValue(data, size);
    std::vector<CVQAttrGroupPtr> groups;
    if (!Load(Bytes(data, data + size), groups))
        return 0;
    const Bytes saved = Save(groups);
    std::vector<CVQAttrGroupPtr> again;
    QB_FUZZ_CHECK(Load(saved, again));
    QB_FUZZ_CHECK(again.size() == groups.size());
    QB_FUZZ_CHECK(Save(again) == saved);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    SSetup& s = Setup();
    CVQAttrGroupPtr file, scanData, web;
    QB_FUZZ_CHECK(s.file.CreateAttrGroup(file) == S_OK);
    QB_FUZZ_CHECK(s.scanData.CreateAttrGroup(scanData) == S_OK);
    QB_FUZZ_CHECK(s.web.CreateAttrGroup(web) == S_OK);
    file->StoreAttribute(MakeAttr<CVQISAttrUInt64>(L"FileSize", 123456789ull));
    file->StoreAttribute(MakeAttr<CVQISAttrBoolean>(L"RdOnly", true));
    scanData->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDAAls", L"Alias \u00e9"));
    scanData->StoreAttribute(MakeBlob(L"SDACtg", {1, 2, 3, 4}));
    scanData->StoreAttribute(MakeAttr<CVQISAttrWord>(L"SDAIcon", WORD{7}));
    web->StoreAttribute(MakeAttr<CVQISAttrString>(L"WLnkURL", L"http://example.com/"));
    web->StoreAttribute(MakeAttr<CVQISAttrLong>(L"WLnkLong", -5));
    sink.Add("three-groups", Save({CreateAttrGroupNull(), file, scanData, web}));
    sink.Add("empty", Save({}));
    for (std::uint8_t type = 0; type < 10; ++type) {
        Bytes raw = {type, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48};
        sink.Add("raw-" + std::to_string(type), raw);
    }
}
