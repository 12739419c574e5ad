/*
 * Converts a note's text to and from the byte payload kept in its table row. GetBufInfo gives the
 * length that SaveToBuf then fills without a bounds check of its own, so the buffer must be at
 * least that long and the text must not change between the two calls.
 */
#include "catalog/notes/CVQISNoteImpl.h"

#include "platform/win/StrConv.h"

#include <cstring>

namespace {

constexpr WORD kNoteVersion = 0x0100;
// Version word and reserved word before the text.
constexpr std::size_t kHeaderSize = 6;

} // namespace

CVQISNoteImpl::CVQISNoteImpl(std::uint64_t rowId, std::uint64_t itemId, std::wstring text)
    : m_rowId(rowId), m_itemId(itemId), m_text(std::move(text))
{
}

// The text "Hi" gives 6 + 4 + 2 = 12 bytes, and an empty text gives 8.
void CVQISNoteImpl::GetBufInfo(SBufInfo& info) const
{
    info.code = kRecordCode;
    // Counted on the encoding itself, which SaveToBuf writes.
    info.length = static_cast<DWORD>(kHeaderSize + qbwin::WideToUtf16LEBytes(m_text, true).size());
}

void CVQISNoteImpl::SaveToBuf(BYTE* data) const
{
    const std::vector<std::uint8_t> text = qbwin::WideToUtf16LEBytes(m_text, true);
    data[0] = static_cast<BYTE>(kNoteVersion & 0xFF);
    data[1] = static_cast<BYTE>(kNoteVersion >> 8);
    std::memset(data + 2, 0, 4);
    std::memcpy(data + kHeaderSize, text.data(), text.size());
}

bool CVQISNoteImpl::LoadFromBuf(const SBufInfo* info, const BYTE* data)
{
    if (!info || info->code != kRecordCode)
        return false;
    // Tested before data is looked at, so an empty payload may come with a null pointer.
    if (info->length == 0) {
        m_text.clear();
        return true;
    }
    if (info->length < kHeaderSize || !data)
        return false;
    m_text = qbwin::Utf16LEBytesToWide(data + kHeaderSize, info->length - kHeaderSize);
    return true;
}
