/*
 * Holds a driver's code and attribute descriptions and gives the default answers that derived
 * drivers inherit. A driver with attributes fills the list and the map through SetAttrTable, and
 * its groups are then created from this object by CreateBlockGroup, so the table has to be set
 * before the first group is made.
 */
#include "model/drivers/CVQISPDBaseImpl.h"

#include "model/groups/CVQAttrGroupBlockImpl.h"

#include "model/helpers/ISAttrHelpers.h"

#include "core/desktop/VQFileTypeNames.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/text/VQStrHelpers.h"

#include <utility>

CVQISPDBaseImpl::CVQISPDBaseImpl(std::wstring name, std::uint32_t code, WORD version)
    : CVQCoreObjectBaseImpl<CVQISPDI>(std::move(name), version), m_code(code)
{
    m_map.reserve(17);
}

HRESULT CVQISPDBaseImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    (void)group;
    // S_FALSE counts as success for SUCCEEDED(), yet group is left as it was, so callers must tell
    // it from S_OK.
    return S_FALSE;
}

bool CVQISPDBaseImpl::GetCode(std::uint32_t* code) const
{
    // The code is written even when the answer is false; the caller then receives 0xFFFFFFFF. A
    // null pointer merely asks whether there is a code.
    if (code)
        *code = m_code;
    return m_code != kNoISPDCode;
}

void CVQISPDBaseImpl::SetAttrTable(const SProvAttrTableEntry* table, std::size_t count)
{
    BuildProvAttrInfo(table, count, m_list, m_map);
}

std::shared_ptr<CVQAttrGroupI> CVQISPDBaseImpl::CreateBlockGroup()
{
    return CVQAttrGroupBlockImpl::CreateEmpty(*this);
}

HRESULT CVQISPDBaseImpl::ScanChildrenInfo(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                          VQScan::NestedElementArray& nested)
{
    (void)element;
    (void)params;
    // S_OK vouches for the array, so entries left from an earlier element must go.
    nested.clear();
    return S_OK;
}

HRESULT CVQISPDBaseImpl::OpenContainerStorage(const VQScan::SScanQueueElement& element,
                                              std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                              std::shared_ptr<CVQStorageI>& storage)
{
    (void)element;
    (void)accessor;
    (void)storage;
    return E_UNEXPECTED;
}

std::wstring CVQISPDBaseImpl::GetTypeText(const std::shared_ptr<CVQISI>& item)
{
    std::wstring name;
    if (item)
        FindISStringAttr(item, L"SDARPart", name);
    // The last dot decides and stays in the extension: "a.tar.gz" gives ".gz", "README" an empty
    // text. A null item also ends with an empty extension, which is still looked up.
    const std::size_t dot = name.rfind(L'.');
    const std::wstring extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
    std::wstring typeName;
    if (GetFileTypeName(extension, typeName) && !typeName.empty())
        return typeName;
    return LoadResStringOrThrow(kGenericTypeTextId);
}

bool CVQISPDBaseImpl::AcceptsFile(const std::wstring& fileName)
{
    (void)fileName;
    return false;
}

bool CVQISPDBaseImpl::PassesSecondFileTest(const std::wstring& fileName)
{
    (void)fileName;
    return false;
}

bool CVQISPDBaseImpl::FileExtensionInList(const std::wstring& fileName, const wchar_t* const* extensions)
{
    const std::size_t dot = fileName.rfind(L'.');
    if (dot == std::wstring::npos || !extensions)
        return false;
    // The view avoids a copy and points into fileName, which outlives the loop. "song.MP3" gives
    // ".MP3", which matches a table entry ".mp3".
    const std::wstring_view extension = std::wstring_view(fileName).substr(dot);
    for (const wchar_t* const* entry = extensions; *entry; ++entry) {
        if (EqualsNoCase(extension, *entry))
            return true;
    }
    return false;
}
