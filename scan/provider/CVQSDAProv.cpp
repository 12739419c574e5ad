/*
 * Builds the attribute list and map of the scan-data provider from one static table and announces
 * the provider while it lives. Beside it stand the single instance, the maker of its groups and a
 * category search by name.
 */
#include "scan/provider/CVQSDAProv.h"

#include "model/categories/ISCategoryWalk.h"
#include "model/attrinfo/ProviderAnnouncements.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"

#include "core/text/VQStrHelpers.h"

#include <iterator>

namespace {

// Flags: 2 analysed text, 4 one lower-cased term, 8 never indexed; 1 is published only.
const SProvAttrTableEntry kScanDataAttrs[] = {
    {L"SDAAls", 4},   {L"SDADesc", 2},  {L"SDACtg", 9},      {L"SDAIcon", 1},
    {L"SDARPart", 0}, {L"SDAInfOr", 1}, {L"SDAScanDate", 0}, {L"SDACRC", 1},
};
// A row added or removed without changing kAttrCount stops the build.
static_assert(std::size(kScanDataAttrs) == CVQSDAProv::kAttrCount);

} // namespace

CVQSDAProv::CVQSDAProv() : CVQCoreObjectBaseImpl<CVQCoreObjectI>(kName, 0x0100)
{
    m_map.reserve(17);
    BuildProvAttrInfo(kScanDataAttrs, std::size(kScanDataAttrs), m_list, m_map);
    // Comes last, so that the list and map are already filled when the provider is announced.
    AnnounceAttrInfoProviderCreated(this);
}

CVQSDAProv::~CVQSDAProv()
{
    // The members still exist here; they are destroyed after this body.
    AnnounceAttrInfoProviderDestroyed(this);
}

HRESULT CVQSDAProv::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    (void)group;
    return E_FAIL;
}

bool CVQSDAProv::GetCode(std::uint32_t* code) const
{
    // A null code is allowed and still answers true.
    if (code)
        *code = kCode;
    return true;
}

CVQSDAProv& GetSDAProvider()
{
    // Built once even if first calls coincide, and destroyed at program exit.
    static CVQSDAProv provider;
    return provider;
}

void CreateSDAGroup(CVQAttrInfoProviderI& provider, std::vector<CVQAttrGroupPtr>& groups)
{
    groups.push_back(CVQAttrGroupBlockImpl::CreateEmpty(provider));
}

void FindCategoryIdsByName(CVQCatModuleISCtgI& categories, const std::wstring& name, bool firstOnly,
                           std::vector<std::uint64_t>& ids)
{
    ids.clear();
    VisitCategories(categories, [&](std::uint64_t id, const std::wstring& text) {
        // True continues the walk. With matches 5 and 9, firstOnly stops it after 5.
        if (!EqualsNoCase(text, name))
            return true;
        ids.push_back(id);
        return !firstOnly;
    });
}
