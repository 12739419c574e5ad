#include "model/drivers/CVQISPDBaseImpl.h"

#include "model/groups/CVQAttrGroupBlockImpl.h"

#include "core/errors/VQError.h"

#include <utility>

CVQISPDBaseImpl::CVQISPDBaseImpl(std::wstring name, std::uint32_t code, WORD version)
    : CVQCoreObjectBaseImpl<CVQISPDI>(std::move(name), version), m_code(code)
{
    m_map.reserve(17);
}

HRESULT CVQISPDBaseImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    (void)group;
    return S_FALSE;
}

bool CVQISPDBaseImpl::GetCode(std::uint32_t* code) const
{
    if (code)
        *code = m_code;
    return true;
}

void CVQISPDBaseImpl::SetAttrTable(const SProvAttrTableEntry* table, std::size_t count)
{
    BuildProvAttrInfo(table, count, m_list, m_map);
}

std::shared_ptr<CVQAttrGroupI> CVQISPDBaseImpl::CreateBlockGroup()
{
    return CVQAttrGroupBlockImpl::CreateEmpty(*this);
}
