/*
 * Turns an origin into a flat record and back: serial and drive kind, then root path and label as
 * terminated UTF-16LE texts. GetBufInfo comes first, because SaveToBuf gets no size and relies on
 * a buffer of that length. LoadFromBuf needs the same code and length again.
 */
#include "model/origins/CVQInfOriginBaseImpl.h"

#include "core/archive/VQByteOrder.h"
#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// The serial at offset 0 and the drive kind at offset 4, 32 bits each.
constexpr std::size_t kFixedSize = 8;

// The 0-terminated UTF-16LE text at pos; pos moves past the terminator. Nothing when no
// terminator lies within end.
std::optional<std::wstring> ReadText(const BYTE* data, std::size_t& pos, std::size_t end)
{
    // Stepping by whole units keeps zero bytes of two neighbouring characters from passing as a
    // terminator.
    for (std::size_t i = pos; i + 1 < end; i += 2) {
        if (data[i] == 0 && data[i + 1] == 0) {
            std::wstring text = qbwin::Utf16LEBytesToWide(data + pos, i - pos);
            pos = i + 2;
            return text;
        }
    }
    return std::nullopt;
}

} // namespace

void CVQInfOriginBaseImpl::GetBufInfo(SBufInfo& info) const
{
    info.code = GetKind();
    // Each + 1 counts a terminator: a root path of 3 units and a label of 2 take 8 + 8 + 6 = 22
    // bytes.
    info.length = static_cast<DWORD>(kFixedSize + 2 * (qbwin::Utf16Length(m_rootPath) + 1) +
                                     2 * (qbwin::Utf16Length(m_label) + 1));
}

void CVQInfOriginBaseImpl::SaveToBuf(BYTE* data) const
{
    VQVerifyNotNull(data);
    PutLE32(data, m_serial);
    PutLE32(data + 4, m_driveKind);
    std::size_t pos = kFixedSize;
    for (const std::wstring* text : {&m_rootPath, &m_label}) {
        const std::vector<std::uint8_t> bytes = qbwin::WideToUtf16LEBytes(*text, true);
        std::memcpy(data + pos, bytes.data(), bytes.size());
        pos += bytes.size();
    }
}

bool CVQInfOriginBaseImpl::LoadFromBuf(const SBufInfo* info, const BYTE* data)
{
    if (!info || info->code != GetKind())
        return false;
    const std::size_t length = info->length;
    // Two empty texts still need 2 bytes each, so the shortest record has 12.
    if (length < kFixedSize + 4 || !data)
        return false;
    std::size_t pos = kFixedSize;
    std::optional<std::wstring> rootPath = ReadText(data, pos, length);
    if (!rootPath)
        return false;
    std::optional<std::wstring> label = ReadText(data, pos, length);
    if (!label)
        return false;
    // Fields are assigned only now, when both texts have been found.
    m_serial = GetLE32(data);
    m_driveKind = GetLE32(data + 4);
    m_rootPath = std::move(*rootPath);
    m_label = std::move(*label);
    return true;
}

std::wstring CVQInfOriginBaseImpl::GetSerialText() const
{
    wchar_t text[16];
    // Serial 0x1234ABCD gives 1234-ABCD.
    std::swprintf(text, sizeof text / sizeof text[0], L"%04X-%04X", static_cast<unsigned>(m_serial >> 16),
                  static_cast<unsigned>(m_serial & 0xFFFF));
    return text;
}
