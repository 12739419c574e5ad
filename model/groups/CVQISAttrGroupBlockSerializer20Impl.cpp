/*
 * Turns a group's entries and raw values into one block and back. The layout is a 14-byte header,
 * the provider's name or 4-byte code, its 2-byte version, the values, the presence bits and the
 * lengths of present variable-size values. Saving takes Prepare, then GetBlockSize for the buffer,
 * then Write, which uses up the prepared state; Read stands alone and discards that state. Both
 * directions walk the entries and the provider's description list by the same index, so the order
 * of that list is part of the format.
 */
#include "model/groups/CVQISAttrGroupBlockSerializer20Impl.h"

#include "core/archive/VQByteOrder.h"
#include "core/errors/VQError.h"
#include "model/attrinfo/CVQAttrInfoProviderI.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "platform/win/StrConv.h"

#include <cstring>

namespace {

// Low byte first whatever the machine's order: 0x0200 is stored as 00 02.
inline void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}



// Packs bits from the least significant bit of each byte upward.
class CBitWriter {
public:
    explicit CBitWriter(std::uint8_t* dest) : m_dest(dest) {}
    void Put(bool bit)
    {
        if (bit)
            m_cur |= static_cast<std::uint8_t>(1u << m_used);
        if (++m_used == 8)
            Flush();
    }
    // Does nothing when no bits are waiting, so a run that ends on a byte boundary gets no extra
    // byte.
    void Flush()
    {
        if (m_used == 0)
            return;
        *m_dest++ = m_cur;
        m_cur = 0;
        m_used = 0;
    }

private:
    std::uint8_t* m_dest;
    std::uint8_t m_cur = 0;
    unsigned m_used = 0;
};

// Mirrors CBitWriter: bit 10 is bit 2 of byte 1. It has no end check, so the caller must first
// make sure that the presence bytes are there.
class CBitReader {
public:
    explicit CBitReader(const std::uint8_t* src) : m_src(src) {}
    bool Get()
    {
        const bool bit = (m_src[m_pos >> 3] >> (m_pos & 7)) & 1u;
        ++m_pos;
        return bit;
    }

private:
    const std::uint8_t* m_src;
    std::size_t m_pos = 0;
};

// Rounds up to whole bytes: 10 attributes need (10 + 7) / 8 = 2 bytes, and none need 0.
std::uint32_t PresenceBytes(std::size_t attributes) { return static_cast<std::uint32_t>((attributes + 7) / 8); }

} // namespace

CVQISAttrGroupBlockSerializer20Impl::SSizes CVQISAttrGroupBlockSerializer20Impl::Measure(
    const std::vector<SAttrDataEntry>& entries, const CVQAttrInfoProviderI& provider)
{
    const ProvAttrInfoList& infos = provider.GetAttrInfoList();
    // One entry per description, since the loop below indexes both lists with i.
    VQVerify(entries.size() == infos.size());

    // Summed in 64 bits so that the range check below sees the true total, not a wrapped one.
    std::uint64_t data = 0;
    std::uint32_t variable = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].IsPresent())
            continue;
        data += entries[i].size;
        // A fixed size of 0 marks a variable-size attribute, whose length must travel in the block
        // as a 4-byte word.
        if (infos[i].fixedSize == 0)
            ++variable;
    }
    VQVerify(data <= 0xFFFFFFFFull);
    SSizes sizes;
    sizes.data = static_cast<std::uint32_t>(data);
    sizes.presence = PresenceBytes(infos.size());
    sizes.trailer = sizes.presence + 4ull * variable;
    return sizes;
}

std::uint32_t CVQISAttrGroupBlockSerializer20Impl::BlockSize(const std::vector<SAttrDataEntry>& entries,
                                                             const CVQAttrInfoProviderI& provider)
{
    const SSizes sizes = Measure(entries, provider);
    std::uint32_t code = 0;
    std::uint64_t name = 4;
    if (!provider.GetCode(&code)) {
        const wchar_t* text = provider.GetName();
        name = qbwin::WideToUtf16LEBytes(text ? text : L"", true).size();
    }
    // The 16 is the 14-byte header plus the provider version. With a provider code, a 4-byte fixed
    // value, a 5-byte variable one and a third attribute absent, the values take 9 bytes and the
    // trailer 1 + 4, giving 16 + 4 + 9 + 5 = 34.
    const std::uint64_t total = 16ull + name + sizes.data + sizes.trailer;
    VQVerify(total <= 0xFFFFFFFFull);
    return static_cast<std::uint32_t>(total);
}

void CVQISAttrGroupBlockSerializer20Impl::Prepare(const std::vector<SAttrDataEntry>& entries,
                                                  const CVQAttrInfoProviderI& provider)
{
    const SSizes sizes = Measure(entries, provider);
    m_code = 0;
    if (provider.GetCode(&m_code)) {
        // A name size of 0 tells the reader that a 4-byte code stands in place of the name.
        m_nameSize = 0;
        m_nameBytes.clear();
    } else {
        const wchar_t* name = provider.GetName();
        m_nameBytes = qbwin::WideToUtf16LEBytes(name ? name : L"", true);
        m_nameSize = static_cast<std::uint32_t>(m_nameBytes.size());
    }
    m_presenceSize = sizes.presence;
    const std::uint64_t total = 16ull + (m_nameSize ? m_nameSize : 4) + sizes.data + sizes.trailer;
    VQVerify(total <= 0xFFFFFFFFull);

    // Only the addresses are kept: entries and provider must stay alive and unchanged until Write,
    // which reads them again and relies on the sizes measured here.
    m_entries = &entries;
    m_provider = &provider;
    m_dataSize = sizes.data;
    m_trailerSize = static_cast<std::uint32_t>(sizes.trailer);
    m_prepared = true;
}

std::uint32_t CVQISAttrGroupBlockSerializer20Impl::GetBlockSize() const
{
    VQVerify(m_prepared);
    return 16 + (m_nameSize ? m_nameSize : 4) + m_dataSize + m_trailerSize;
}

void CVQISAttrGroupBlockSerializer20Impl::Write(std::uint8_t* dest, const std::uint8_t* valueData)
{
    VQVerify(m_prepared);
    // Each Write needs a Prepare of its own, because the pointers kept from the last one may no
    // longer be good afterwards.
    m_prepared = false;

    PutU16(dest, kVersion);
    PutLE32(dest + 2, m_dataSize);
    PutLE32(dest + 6, 0);
    PutLE32(dest + 10, m_nameSize);
    std::uint8_t* p = dest + kFixedHeaderSize;
    if (m_nameSize) {
        std::memcpy(p, m_nameBytes.data(), m_nameSize);
        p += m_nameSize;
    } else {
        PutLE32(p, m_code);
        p += 4;
    }
    PutU16(p, m_provider->GetVersion());
    p += 2;
    if (m_dataSize) {
        VQVerifyPtr(valueData);
        // Copied as one run, so the values must already lie without gaps in list order; Read works
        // out the offsets on that assumption.
        std::memcpy(p, valueData, m_dataSize);
        p += m_dataSize;
    }

    const std::vector<SAttrDataEntry>& entries = *m_entries;
    const std::size_t count = entries.size();
    CBitWriter bits(p);
    // Runs past the last entry to fill the final byte with zero bits: 10 attributes still put 16
    // bits.
    for (std::size_t i = 0; i < 8ull * m_presenceSize; ++i)
        bits.Put(i < count && entries[i].IsPresent());
    bits.Flush();
    p += m_presenceSize;

    const ProvAttrInfoList& infos = m_provider->GetAttrInfoList();
    // Lengths follow in list order for present variable-size values only; Read picks them up by
    // the same test.
    for (std::size_t i = 0; i < count; ++i) {
        if (infos[i].fixedSize == 0 && entries[i].IsPresent()) {
            PutLE32(p, entries[i].size);
            p += 4;
        }
    }
}

bool CVQISAttrGroupBlockSerializer20Impl::Read(const std::uint8_t* block, std::uint32_t length,
                                               std::vector<SAttrDataEntry>& entries,
                                               CVQAttrInfoProviderI*& provider,
                                               std::vector<std::uint8_t>& valueData)
{
    m_prepared = false;
    if (!block || length < kFixedHeaderSize)
        return false;
    // Every later step compares a size with end - p before moving p, so a damaged length cannot
    // carry the reading out of the block.
    const std::uint8_t* const end = block + length;

    const std::uint32_t nameSize = GetLE32(block + 10);
    const std::uint8_t* p = block + kFixedHeaderSize;
    CVQAttrInfoProviderI* found = nullptr;
    if (nameSize > 0) {
        // A name is whole UTF-16 units ending in a zero unit.
        if (nameSize % 2 != 0 || nameSize > static_cast<std::size_t>(end - p))
            return false;
        found = GetAttrInfoProvidersMap().FindByName(qbwin::Utf16LEBytesToWide(p, nameSize));
        p += nameSize;
    } else {
        if (end - p < 4)
            return false;
        found = GetAttrInfoProvidersMap().FindByCode(GetLE32(p));
        p += 4;
    }
    if (!found)
        return false;

    if (end - p < 2)
        return false;
    p += 2; // the provider version is kept but not compared

    const std::uint32_t dataSize = GetLE32(block + 2);
    // The second limit is there because entry offsets are signed 32-bit numbers.
    if (dataSize > static_cast<std::size_t>(end - p) || dataSize > 0x7FFFFFFFu)
        return false;
    const std::uint8_t* const data = p;
    p += dataSize;

    const ProvAttrInfoList& infos = found->GetAttrInfoList();
    const std::size_t count = infos.size();
    const std::uint32_t presence = PresenceBytes(count);
    if (presence > static_cast<std::size_t>(end - p))
        return false;
    entries.assign(count, SAttrDataEntry{});
    CBitReader bits(p);
    // The 0 is only a mark for "present"; the real offset is filled in below, once the sizes of
    // the earlier values are known.
    for (std::size_t i = 0; i < count; ++i)
        entries[i].offset = bits.Get() ? 0 : -1;
    p += presence;

    // Offsets follow from the sizes of the present values before each one; a size that
    // would reach past the value data means the block is damaged.
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        SAttrDataEntry& e = entries[i];
        if (!e.IsPresent())
            continue;
        std::uint32_t size = infos[i].fixedSize;
        if (size == 0) {
            if (end - p < 4) {
                entries.clear();
                return false;
            }
            size = GetLE32(p);
            p += 4;
        }
        // Added in 64 bits, so a huge length cannot wrap past the check. With 9 bytes of values, a
        // size of 6 at offset 4 reaches 10 and is refused.
        if (offset + size > dataSize) {
            entries.clear();
            return false;
        }
        e.offset = static_cast<std::int32_t>(offset);
        e.size = size;
        offset += size;
    }

    // Set only after every check has passed: on false the caller's valueData and provider are
    // unchanged, while entries may have been emptied.
    valueData.assign(data, data + dataSize);
    provider = found;
    return true;
}
