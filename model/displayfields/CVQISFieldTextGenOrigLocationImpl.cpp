#include "model/displayfields/CVQISFieldTextGenOrigLocationImpl.h"

#include "model/access/ISPhysicalPath.h"

#include "core/text/VQPathText.h"

std::wstring CVQISFieldTextGenOrigLocationImpl::GetText(const CVQISPtr& item)
{
    VQAcc::CAccessorPtr accessor;
    std::wstring path;
    if (FAILED(GetISPhysicalPath(item, &accessor, path)))
        return {};
    if (!m_folder)
        return path;
    // The folder is cut at the accessor's own separator (an archive member's path keeps
    // the archive's separator after the archive file).
    std::wstring separator;
    const wchar_t sep = accessor && accessor->GetSeparator(separator) && separator.size() == 1 ? separator[0]
                                                                                                : kNativeSeparator;
    return PathGetParent(path, sep);
}
