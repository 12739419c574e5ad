/*
 * Collects file dialog filters in one separated buffer and turns them back into a list for Qt.
 * AddFilter appends a description and a pattern as a pair, and ToNameFilters walks the pairs.
 * Reset picks the separator and also empties the buffer, so it belongs before the first AddFilter.
 */
#include "uifw/widgets/wndhelpers/CFileDlgFilter.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"

void CFileDlgFilter::Reset(int kind)
{
    m_buffer.clear();
    if (kind == kSeparatorBar)
        m_separator = L'|';
    else if (kind == kSeparatorNul)
        m_separator = L'\0';
}

bool CFileDlgFilter::AddFilter(UINT descriptionId, UINT extensionId)
{
    std::wstring description;
    std::wstring pattern;
    try {
        // Both strings are loaded before the buffer is touched, so a failure leaves no half entry.
        description = LoadResStringOrThrow(descriptionId);
        pattern = L"*" + LoadResStringOrThrow(extensionId);
    } catch (const CVQRCError&) {
        return false;
    } catch (const CVQError&) {
        return false;
    }
    m_buffer += description + L" (" + pattern + L")";
    m_buffer += m_separator;
    m_buffer += pattern;
    m_buffer += m_separator;
    return true;
}

QStringList CFileDlgFilter::ToNameFilters() const
{
    QStringList filters;
    std::size_t start = 0;
    bool description = true;
    while (start < m_buffer.size()) {
        std::size_t end = m_buffer.find(m_separator, start);
        if (end == std::wstring::npos)
            end = m_buffer.size();
        // Only the first piece of a pair is kept: "Catalogs (*.vqdb)|*.vqdb|" gives the single
        // filter "Catalogs (*.vqdb)".
        if (description)
            filters << QString::fromStdWString(m_buffer.substr(start, end - start));
        description = !description;
        start = end + 1;
    }
    return filters;
}
