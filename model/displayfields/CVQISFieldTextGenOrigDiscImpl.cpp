/*
 * Fetches the origin's texts and picks the owner's name or the label by the constructor's flag.
 */
#include "model/displayfields/CVQISFieldTextGenOrigDiscImpl.h"

#include "model/displayfields/ISOriginTexts.h"

std::wstring CVQISFieldTextGenOrigDiscImpl::GetText(const CVQISPtr& item)
{
    SISOriginTexts texts;
    if (!GetISOriginTexts(item, texts))
        return {};
    return m_owner ? texts.ownerName : texts.label;
}
