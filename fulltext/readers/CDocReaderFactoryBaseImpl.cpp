#include "fulltext/readers/CDocReaderFactoryBaseImpl.h"

#include "core/text/VQStrHelpers.h"

namespace VQISFTIndex {

bool CDocReaderFactoryBaseImpl::Accepts(const CVQISPtr& item, const std::wstring& fileName)
{
    (void)item;
    std::wstring masks;
    const CVQPropSetPtr props = GetProps();
    if (!props || !props->GetValueString(kOptionFileMasks, masks))
        return false;
    return StrMatchesSpecList(fileName, masks);
}

void CDocReaderFactoryBaseImpl::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = false;
    switchable = false;
}

} // namespace VQISFTIndex
