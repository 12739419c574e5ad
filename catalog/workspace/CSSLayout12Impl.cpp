/*
 * Maps data-source GUIDs to named sub-storages of one tree in the database. Opening and listing
 * both go through GetRoot, which opens the tree once and keeps it for later calls. MakeStorageName
 * and ParseStorageName are inverses, and a change to one needs the same change in the other.
 */
#include "catalog/workspace/CSSLayout12Impl.h"

#include "catalog/schema/CatalogTableDescs.h"
#include "database/tablestorage/CStorageImpl.h"

namespace {

constexpr wchar_t kPrefix[] = L"CMS";
constexpr std::size_t kPrefixLength = 3;
// A brace GUID has 32 digits, 4 hyphens and 2 braces, 38 characters, which makes 41 with the
// prefix.
constexpr std::size_t kNameLength = kPrefixLength + 38;

} // namespace

CSSLayout12Impl::CSSLayout12Impl(std::shared_ptr<RKDB::CConnectionI> connection) : m_connection(std::move(connection))
{
}

std::wstring CSSLayout12Impl::MakeStorageName(const GUID& dataSource)
{
    return kPrefix + qbwin::GuidToString(dataSource);
}

std::optional<GUID> CSSLayout12Impl::ParseStorageName(const std::wstring& name)
{
    // The length is checked first, so the substr below always starts inside the name.
    if (name.size() != kNameLength || name.compare(0, kPrefixLength, kPrefix) != 0)
        return std::nullopt;
    return qbwin::GuidFromString(std::wstring_view(name).substr(kPrefixLength));
}

HRESULT CSSLayout12Impl::GetRoot(bool openOnly, std::shared_ptr<CVQStorageI>& root)
{
    // openOnly matters only until a root is held; a failed open is not remembered, and the next
    // call tries again.
    if (!m_root) {
        const HRESULT hr = RKDB::OpenTableStorage(m_connection, kTblCMStorage, openOnly, m_root);
        if (FAILED(hr))
            return hr;
    }
    root = m_root;
    return S_OK;
}

HRESULT CSSLayout12Impl::OpenStorage(const GUID& dataSource, std::shared_ptr<CVQStorageI>& storage)
{
    std::shared_ptr<CVQStorageI> root;
    const HRESULT hr = GetRoot(false, root);
    if (FAILED(hr))
        return hr;
    return root->CreateStorage(MakeStorageName(dataSource), VQSTG_OPEN_ALWAYS, storage);
}

void CSSLayout12Impl::ListStorages(std::vector<GUID>& guids)
{
    guids.clear();
    std::shared_ptr<CVQStorageI> root;
    // Opens without creating, so that listing does not add the table to a file that lacks it; a
    // failure gives an empty list.
    if (FAILED(GetRoot(true, root)))
        return;
    SElementInfoExList elements;
    root->GetElementsInfo(0, elements);
    for (const SElementInfoEx& e : elements)
        if (e.kind != VQSTG_ELEM_FILE)
            if (auto guid = ParseStorageName(e.name))
                guids.push_back(*guid);
}
