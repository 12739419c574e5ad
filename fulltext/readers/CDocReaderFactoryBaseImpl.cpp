/*
 * Decides by file name alone whether a factory takes a file, with a parsed mask list kept between
 * calls.
 */
#include "fulltext/readers/CDocReaderFactoryBaseImpl.h"

namespace VQISFTIndex {

bool CDocReaderFactoryBaseImpl::Accepts(const CVQISPtr& item, const std::wstring& fileName)
{
    (void)item;
    std::wstring masks;
    const CVQPropSetPtr props = GetProps();
    if (!props || !props->GetValueString(kOptionFileMasks, masks))
        return false;
    // The lock covers the match as well, since another thread could replace m_masks while it is
    // being read.
    const std::lock_guard lock(m_masksLock);
    if (masks != m_masks.GetMaskList())
        m_masks = CMaskListMatcher(masks);
    return m_masks.Matches(fileName);
}

void CDocReaderFactoryBaseImpl::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = false;
    switchable = false;
}

} // namespace VQISFTIndex
