#include "model/attributes/CVQISAttrString.h"

#include "platform/win/StrConv.h"

#include <limits>
#include <new>

namespace {
const std::uint8_t kEmptyUtf8[1] = {0};
}

void CVQISAttrString::FillCache() const
{
    // One conversion serves both the size and the bytes.
    std::string utf8 = qbwin::WideToUtf8(m_value);
    if (utf8.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    m_utf8 = std::move(utf8);
    m_utf8Size = static_cast<std::uint32_t>(m_utf8.size() + 1); // the terminator travels too
    m_cacheState = kSizeValid | kBytesValid;
}

std::uint32_t CVQISAttrString::GetDataSize() const
{
    if (IsNull())
        return 0;
    if (m_value.empty())
        return 1;
    if (!(m_cacheState & kSizeValid))
        FillCache();
    return m_utf8Size;
}

const std::uint8_t* CVQISAttrString::GetData() const
{
    if (IsNull())
        return nullptr;
    if (m_value.empty())
        return kEmptyUtf8;
    if (!(m_cacheState & kBytesValid))
        FillCache();
    // std::string keeps a zero after its last character, so the terminator is there.
    return reinterpret_cast<const std::uint8_t*>(m_utf8.c_str());
}

CVQISAttributePtr CVQISAttrString::Clone() const
{
    auto copy = std::make_shared<CVQISAttrString>(GetName());
    if (!IsNull())
        copy->SetValue(m_value);
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrString::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}

void CVQISAttrString::SetValue(std::wstring value)
{
    m_value = std::move(value);
    SetNull(false);
    DropCache();
}

void CVQISAttrString::SetUTF8(const std::uint8_t* bytes, std::uint32_t length)
{
    if (bytes && length > 0) {
        std::wstring text = qbwin::Utf8ToWide(
            std::string_view(reinterpret_cast<const char*>(bytes), length));
        // Only a terminating zero is dropped: a run handed over without one keeps
        // its last character.
        if (!text.empty() && text.back() == L'\0')
            text.pop_back();
        m_value = std::move(text);
    }
    SetNull(false);
    DropCache();
}
