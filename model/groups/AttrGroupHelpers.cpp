/*
 * Packs attribute groups into one byte value, unpacks them again, and builds a provider's
 * attribute descriptions. Saving asks each group for its size, then lets each write into one
 * shared buffer. Loading walks the length-prefixed records and passes each to
 * CreateAttrGroupFromBuf, which gets an object from the factory by the stored kind and has it load
 * itself. LoadAttrGroupsFromBuf stops at the first bad record, while LoadReadableAttrGroups logs
 * it and tries the next.
 */
#include "model/groups/AttrGroupHelpers.h"

#include "core/archive/VQByteOrder.h"
#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "model/groups/CAttrGroupBlockPreLoadProvider.h"
#include "model/groups/CAttrGroupFactory.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"
#include "model/groups/CVQAttrGroupNullImpl.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/attributes/ISAttrFactory.h"
#include "platform/win/StrConv.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace {

// A damaged stored value loses the group; the log keeps why.
void LogGroupLeftOut(std::uint32_t index, const std::wstring& why)
{
    CRKLog::Instance().LogFormat(RKLOG_LEVEL_WARNING, L"Attribute group %u of a damaged item left out: %s",
                                 static_cast<unsigned>(index), why.c_str());
}

} // namespace

CVQAttrGroupPtr CreateAttrGroupNull() { return std::make_shared<CVQAttrGroupNullImpl>(); }

CVQAttrGroupPtr CreateAttrGroupBlockForLoad()
{
    // The constructor refuses a null provider, so the placeholder stands in until LoadFromBuf sets
    // the one read from the block.
    return std::make_shared<CVQAttrGroupBlockImpl>(std::vector<std::uint8_t>(), std::vector<SAttrDataEntry>(),
                                                   &CAttrGroupBlockPreLoadProvider::Instance());
}

CVQAttrGroupPtr CreateAttrGroupNone() { return nullptr; }

CVQAttrGroupPtr CreateAttrGroupFromBuf(const BYTE* buffer, std::size_t available)
{
    VQVerify(buffer != nullptr && available >= 4);
    CVQAttrGroupPtr group = GetAttrGroupFactory().CreateObject(GetLE32(buffer));
    // A registered creator may still give no object, as CreateAttrGroupNone does.
    VQVerifyNotNull(group);
    VQVerify(LoadBufSerializable(*group, buffer, available));
    return group;
}

void SaveAttrGroupsToBuf(const std::vector<CVQAttrGroupPtr>& groups, std::vector<BYTE>& value)
{
    // Headers first, so that the value is sized once and every group writes in place.
    std::array<SBufInfo, 8> small;
    std::vector<SBufInfo> large;
    // Up to 8 headers stay on the stack; a ninth group moves them all to the vector.
    SBufInfo* infos = small.data();
    if (groups.size() > small.size()) {
        large.resize(groups.size());
        infos = large.data();
    }
    // Summed in 64 bits so that it cannot wrap before the limit check. Groups of 10 and 0 data
    // bytes give 4 + 22 + 12 = 38.
    std::uint64_t total = 4;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        VQVerifyNotNull(groups[i]);
        groups[i]->GetBufInfo(infos[i]);
        total += 12ull + infos[i].length;
    }
    VQVerify(total <= 0xFFFFFFFFull);

    value.resize(static_cast<std::size_t>(total));
    BYTE* p = value.data();
    PutLE32(p, static_cast<std::uint32_t>(groups.size()));
    p += 4;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::uint32_t length = infos[i].length;
        // The record length counts the code and data length fields but not itself: 10 data bytes
        // store 18 here, and p moves on by 22.
        PutLE32(p, 8 + length);
        PutLE32(p + 4, static_cast<std::uint32_t>(infos[i].code));
        PutLE32(p + 8, length);
        groups[i]->SaveToBuf(length ? p + 12 : nullptr);
        p += 12 + length;
    }
}

void LoadAttrGroupsFromBuf(const BYTE* value, std::size_t size, std::vector<CVQAttrGroupPtr>& groups)
{
    groups.clear();
    try {
        VQVerify(value != nullptr && size >= 4);
        const std::uint32_t count = GetLE32(value);
        // Every record takes at least its 4-byte length: a count beyond that is damage,
        // and must not reserve memory for it.
        VQVerify(count <= (size - 4) / 4);
        groups.reserve(count);
        std::size_t pos = 4;
        for (std::uint32_t i = 0; i < count; ++i) {
            VQVerify(size - pos >= 4);
            const std::uint32_t length = GetLE32(value + pos);
            pos += 4;
            // Subtracting is safe from wrapping because pos never passes size; pos + length could
            // overflow where size_t has 32 bits.
            VQVerify(size - pos >= length);
            // A group reads only its own record, never into the next one.
            groups.push_back(CreateAttrGroupFromBuf(value + pos, length));
            pos += length;
        }
    } catch (...) {
        // Groups loaded before the bad record go too, so the caller gets all or none.
        groups.clear();
        throw;
    }
}

bool AttrGroupsLoad(const BYTE* value, std::size_t size)
{
    try {
        std::vector<CVQAttrGroupPtr> groups;
        LoadAttrGroupsFromBuf(value, size, groups);
        return true;
    } catch (const CVQError&) {
        return false;
    } catch (const std::logic_error&) {
        // A group of a kind no creator is registered for.
        return false;
    }
}

std::vector<CVQAttrGroupPtr> LoadReadableAttrGroups(const BYTE* value, std::size_t size)
{
    std::vector<CVQAttrGroupPtr> groups;
    if (value == nullptr || size < 4)
        return groups;
    const std::uint32_t count = GetLE32(value);
    std::size_t pos = 4;
    // The count is not trusted, only used as an upper bound: a 12-byte value claiming 1000 groups
    // ends after at most two records.
    for (std::uint32_t i = 0; i < count && size - pos >= 4; ++i) {
        const std::uint32_t length = GetLE32(value + pos);
        pos += 4;
        if (size - pos < length)
            break;
        try {
            groups.push_back(CreateAttrGroupFromBuf(value + pos, length));
        } catch (const CVQError& e) {
            LogGroupLeftOut(i, e.GetDescription());
        } catch (const std::logic_error& e) {
            // A group of a kind no creator is registered for.
            LogGroupLeftOut(i, qbwin::Utf8ToWide(e.what()));
        }
        // Reached after a failed group as well, since its length was already found to fit.
        pos += length;
    }
    return groups;
}

void BuildProvAttrInfo(const SProvAttrTableEntry* table, std::size_t count, ProvAttrInfoList& list,
                       ProvAttrInfoMap& map)
{
    list.clear();
    map.clear();
    list.reserve(count);
    map.reserve(count);
    const CVQAttrInfoRegistry& registry = GetAttrInfoRegistry();
    for (std::size_t i = 0; i < count; ++i) {
        SAttrInfo reg;
        VQVerify(registry.GetAttrInfo(table[i].name, &reg));
        SProvAttrInfo info;
        info.type = reg.dwType;
        // Zero stands for a variable size; for any other value, Compose in the block group demands
        // exactly that many bytes.
        info.fixedSize = GetISAttrTypeSize(reg.dwType);
        info.name = table[i].name;
        info.caption = reg.pszDisplayName ? reg.pszDisplayName : L"";
        info.description = reg.pszDescription ? reg.pszDescription : L"";
        info.flags = table[i].flags;
        // Block groups use this index to find a value's entry, so it must equal the position in
        // list.
        info.index = static_cast<std::uint32_t>(i);
        list.push_back(info);
        // Must follow the push_back, which copies info before it is moved from here. For a
        // repeated name the map keeps the first entry.
        map.emplace(info.name, std::move(info));
    }
}
