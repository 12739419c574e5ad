/*
 * Turns the start of a text file into one UTF-8 preview held in memory. Accepts matches the file
 * name against the mask option, and CreatePreviews then reads line by line through CTextFileRead
 * and writes each line on through the string writer until the character limit is reached. The
 * finished memory file becomes the preview only after the writer has been closed.
 */
#include "scan/previews/CISPreviewCreatorGenPlainTextImpl.h"

#include "core/files/CVQFileMemImpl.h"
#include "core/text/VQStrHelpers.h"
#include "core/errors/VQError.h"
#include "core/textfiles/CTextFileBase.h"
#include "core/textfiles/CTextFileRead.h"
#include "core/textfiles/CVQStringsFileFileImpl.h"

#include <algorithm>
#include <cwctype>
#include <optional>

namespace VQISPreview {

namespace {

constexpr const wchar_t* kDefaultMasks = L"*.txt, file_id.diz";
} // namespace

void CISPreviewCreatorGenPlainTextImpl::FillDefaultOptions(CVQPropSetI& props)
{
    props.SetValue(kOptMaxChars, PropValue(kDefaultMaxChars));
    props.SetValue(kOptMasks, PropValue(std::wstring(kDefaultMasks)));
}

bool CISPreviewCreatorGenPlainTextImpl::Accepts(const CVQISPtr& item, const std::wstring& fileName)
{
    (void)item;
    std::wstring masks = kDefaultMasks;
    GetPropString(GetProps(), kOptMasks, masks);
    // The lock spans the comparison, the rebuild and the match, so no other thread replaces the
    // matcher while it is in use.
    const std::lock_guard lock(m_masksLock);
    if (masks != m_masks.GetMaskList())
        m_masks = CMaskListMatcher(masks);
    return m_masks.Matches(fileName);
}

HRESULT CISPreviewCreatorGenPlainTextImpl::CreatePreviews(const CScanItemSourceI& source, CISPreviewDataVector& previews)
{
    previews.clear();
    CVQFilePtr file;
    std::shared_ptr<void> holder;
    HRESULT hr = source.OpenFile(file, holder);
    if (FAILED(hr))
        return hr;
    // A limit of zero or less takes no text: the first line already fails the test below and n
    // starts negative, so an empty preview results.
    const LONG limit = std::min(OptionInt(kOptMaxChars, kDefaultMaxChars), kMaxChars);

    // The encoding comes from the byte-order mark, else from the bytes the preview can take
    // (up to four per character): UTF-8 when they are valid UTF-8, the ANSI code page
    // otherwise.
    std::optional<CTextFileRead> reader;
    try {
        // A negative limit is raised to 0 before the cast, which would otherwise wrap to a huge
        // size. The default 6000 gives 25024 bytes.
        reader.emplace(file, static_cast<std::size_t>(std::max<LONG>(limit, 0)) * 4 + 1024);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
    auto out = std::make_shared<CVQFileMemImpl>(kMemFileGrowStep);
    CVQStringsFileFileImpl writer(out, TEXT_ENC_UTF8);
    LONG total = 0;
    HRESULT written = S_OK;
    for (;;) {
        std::wstring line;
        hr = reader->ReadLine(line);
        if (hr == STRSAFE_E_END_OF_FILE)
            break;
        if (FAILED(hr))
            return hr;
        // Capped one above the largest limit, so a huge line neither overflows LONG nor passes for
        // one that fits.
        const LONG length = static_cast<LONG>(std::min<std::size_t>(line.size(), kMaxChars + 1));
        // Only the characters of the lines count towards the total, not the line ends.
        if (total + length < limit) {
            written = writer.WriteLine(line);
            total += length;
            if (FAILED(written))
                break;
            continue;
        }
        // The line does not fit: keep it up to the last white space that does (never its
        // first character).
        LONG n = limit - total - 1;
        // With limit 10, total 4 and the line "hello world", n starts at 5, which is the space, so
        // "hello " is kept and the total comes to exactly 10.
        while (n > 0 && !std::iswspace(static_cast<wint_t>(line[static_cast<std::size_t>(n)])))
            --n;
        if (n > 0)
            written = writer.WriteLine(line.substr(0, static_cast<std::size_t>(n) + 1));
        break;
    }
    if (SUCCEEDED(written))
        written = writer.Close();
    if (FAILED(written))
        return written;
    previews.push_back(std::make_shared<CISPreviewDataFileImpl>(kPreviewText, std::move(out)));
    return S_OK;
}

} // namespace VQISPreview
