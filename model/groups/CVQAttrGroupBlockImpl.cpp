#include "model/groups/CVQAttrGroupBlockImpl.h"

#include "core/errors/VQError.h"
#include "model/groups/CRKGenPool.h"
#include "model/groups/CVQISAttrGroupBlockSerializer20Impl.h"
#include "model/attributes/ISAttrFactory.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace {

const std::uint8_t kNoBytes[1] = {0};

// A serializer borrowed from the pool for one call; given back on every way out.
class CSerializerLease {
public:
    CSerializerLease() : m_pool(GetAttrGroupSerializerPool())
    {
        ThrowIfFailed(m_pool.AcquireWaiting(m_object));
        // The process pool holds serializers of format 2.0; the exact-type test spares the
        // cost of a cross-cast on every save and load.
        CRKGenPoolObjectI* object = m_object.get();
        if (object && typeid(*object) == typeid(CVQISAttrGroupBlockSerializer20Impl))
            m_serializer = static_cast<CVQISAttrGroupBlockSerializer20Impl*>(object);
        else
            m_serializer = dynamic_cast<CVQISAttrGroupBlockSerializerI*>(object);
        if (!m_serializer) {
            m_pool.Release(m_object);
            VQVerify(false);
        }
    }
    ~CSerializerLease() { m_pool.Release(m_object); }
    CSerializerLease(const CSerializerLease&) = delete;
    CSerializerLease& operator=(const CSerializerLease&) = delete;

    CVQISAttrGroupBlockSerializerI* operator->() const { return m_serializer; }

private:
    CRKGenPool& m_pool;
    std::shared_ptr<CRKGenPoolObjectI> m_object;
    CVQISAttrGroupBlockSerializerI* m_serializer = nullptr;
};

SAttrInfo ToAttrInfo(const SProvAttrInfo& p)
{
    SAttrInfo info;
    info.pszKey = p.name.c_str();
    info.dwType = p.type;
    info.pszDisplayName = p.caption.c_str();
    info.pszDescription = p.description.c_str();
    info.dwFlags = p.flags;
    return info;
}

} // namespace

CVQAttrGroupBlockImpl::CVQAttrGroupBlockImpl(std::vector<std::uint8_t> data, std::vector<SAttrDataEntry> entries,
                                             CVQAttrInfoProviderI* provider)
    : m_data(std::move(data)), m_entries(std::move(entries)), m_provider(provider)
{
    VQVerifyPtr(m_provider);
}

std::shared_ptr<CVQAttrGroupBlockImpl> CVQAttrGroupBlockImpl::CreateEmpty(CVQAttrInfoProviderI& provider)
{
    return std::make_shared<CVQAttrGroupBlockImpl>(
        std::vector<std::uint8_t>(), std::vector<SAttrDataEntry>(provider.GetAttrInfoList().size()), &provider);
}

CVQAttrGroupBlockImpl::SPending& CVQAttrGroupBlockImpl::PendingSlot(std::uint32_t index) const
{
    // One pending value per name: the index stands for the name.
    for (SPending& p : m_pending) {
        if (p.index == index)
            return p;
    }
    if (m_pending.empty())
        m_pending.reserve(m_provider->GetAttrInfoList().size());
    return m_pending.emplace_back(SPending{index, nullptr});
}

void CVQAttrGroupBlockImpl::AddPending(std::uint32_t index, const CVQISAttributePtr& attr) const
{
    PendingSlot(index).attr = attr;
}

const std::uint8_t* CVQAttrGroupBlockImpl::PendingBytes(const SPending& p) const
{
    // An empty value is present all the same.
    return p.size ? m_pendingBytes.data() + p.offset : kNoBytes;
}

bool CVQAttrGroupBlockImpl::StoreBytes(const std::wstring& name, const std::uint8_t* data, std::uint32_t size)
{
    const ProvAttrInfoMap& infos = m_provider->GetAttrInfoMap();
    auto it = infos.find(name);
    return it != infos.end() && StoreBytesOf(it->second, data, size);
}

bool CVQAttrGroupBlockImpl::StoreTypedBytes(const std::wstring& name, std::uint32_t type, const std::uint8_t* data,
                                            std::uint32_t size)
{
    const ProvAttrInfoMap& infos = m_provider->GetAttrInfoMap();
    auto it = infos.find(name);
    if (it == infos.end())
        return false;
    if (type != it->second.type)
        throw CVQError(E_INVALIDARG, L"The value of the attribute \"" + name + L"\" is not of its registered type.");
    return StoreBytesOf(it->second, data, size);
}

bool CVQAttrGroupBlockImpl::StoreBytesOf(const SProvAttrInfo& info, const std::uint8_t* data, std::uint32_t size)
{
    std::uint32_t kept = 0;
    if (!ISAttrKeepsBytes(info.type, data, size, kept)) {
        const CVQISAttributePtr attr = CreateISAttribute(info.name, info.type, data, size);
        if (!attr)
            return false; // a type no attribute class has
        AddPending(info.index, attr);
        return true;
    }
    SPending& p = PendingSlot(info.index);
    p.attr.reset();
    // A value stored again over pending bytes takes their place when it fits there.
    if (p.size < kept) {
        VQVerify(m_pendingBytes.size() + kept <= 0x7FFFFFFF);
        // The values of one item are small: one allocation holds them all.
        if (m_pendingBytes.empty())
            m_pendingBytes.reserve(std::max<std::size_t>(kept, 64));
        p.offset = static_cast<std::uint32_t>(m_pendingBytes.size());
        m_pendingBytes.resize(m_pendingBytes.size() + kept);
    }
    p.size = kept;
    if (kept)
        std::memcpy(m_pendingBytes.data() + p.offset, data, kept);
    return true;
}

bool CVQAttrGroupBlockImpl::StoreAttribute(const CVQISAttributePtr& attr)
{
    if (!attr)
        return false;
    const ProvAttrInfoMap& infos = m_provider->GetAttrInfoMap();
    auto it = infos.find(attr->GetName());
    if (it == infos.end())
        return false;
    if (attr->GetType() != it->second.type)
        throw CVQError(E_INVALIDARG, L"The value of the attribute \"" + attr->GetName() +
                                         L"\" is not of its registered type.");
    AddPending(it->second.index, attr);
    return true;
}

bool CVQAttrGroupBlockImpl::StoreNull(const std::wstring& name, bool& changed)
{
    changed = false;
    const ProvAttrInfoMap& infos = m_provider->GetAttrInfoMap();
    auto it = infos.find(name);
    if (it == infos.end())
        return false;
    const SProvAttrInfo& info = it->second;
    const bool pending = std::any_of(m_pending.begin(), m_pending.end(),
                                     [&](const SPending& p) { return p.index == info.index; });
    VQVerify(info.index < m_entries.size());
    // Absent already: the composition would leave it so.
    if (!pending && !m_entries[info.index].IsPresent())
        return true;
    const CVQISAttributePtr attr = CreateISAttribute(info.name, info.type);
    VQVerifyNotNull(attr);
    AddPending(info.index, attr);
    changed = true;
    return true;
}

bool CVQAttrGroupBlockImpl::GetAttribute(const std::wstring& name, CVQISAttributePtr& attr)
{
    const ProvAttrInfoMap& infos = m_provider->GetAttrInfoMap();
    auto it = infos.find(name);
    if (it == infos.end())
        return false;
    const SProvAttrInfo& info = it->second;
    for (SPending& p : m_pending) {
        if (p.index != info.index)
            continue;
        // Bytes become the attribute that is handed out: a change made on it is saved.
        if (!p.attr) {
            p.attr = CreateISAttribute(info.name, info.type, PendingBytes(p), p.size);
            if (!p.attr)
                return false;
        }
        attr = p.attr;
        return true;
    }
    VQVerify(info.index < m_entries.size());
    const SAttrDataEntry& entry = m_entries[info.index];
    // A present value of no bytes is an empty value, not a null one.
    const std::uint8_t* data = nullptr;
    if (entry.IsPresent())
        data = entry.size == 0 ? kNoBytes : (m_data.empty() ? nullptr : m_data.data() + entry.offset);
    CVQISAttributePtr created = CreateISAttribute(info.name, info.type, data, data ? entry.size : 0);
    if (!created)
        return false;
    AddPending(info.index, created);
    attr = std::move(created);
    return true;
}

void CVQAttrGroupBlockImpl::Compose() const
{
    if (m_pending.empty())
        return;
    const ProvAttrInfoList& list = m_provider->GetAttrInfoList();
    const std::size_t count = list.size();
    VQVerify(m_entries.size() == count);

    // Scratch kept per thread: composition runs for every item saved, and reusing these
    // buffers keeps it free of allocations once they have grown.
    thread_local std::vector<SComposeInfo> compose;
    thread_local std::vector<std::uint8_t> spare;
    compose.assign(count, SComposeInfo{});

    // Every check comes before the first entry is rewritten: a refused composition must
    // leave the stored data and the entries as they were.
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < m_pending.size(); ++k) {
        const SPending& p = m_pending[k];
        VQVerify(p.index < count);
        compose[p.index] = {true, static_cast<std::uint32_t>(k)};
        if (p.attr && p.attr->IsNull())
            continue;
        const std::uint32_t size = p.attr ? p.attr->GetDataSize() : p.size;
        // A fixed-size place must get exactly its size, or every later offset moves.
        VQVerify(list[p.index].fixedSize == 0 || size == list[p.index].fixedSize);
        VQVerify(size == 0 || !p.attr || p.attr->GetData() != nullptr);
        total += size;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!compose[i].pending && m_entries[i].IsPresent())
            total += m_entries[i].size;
    }
    VQVerify(total <= 0x7FFFFFFF);

    spare.resize(static_cast<std::size_t>(total));
    std::uint8_t* out = spare.data();
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        SAttrDataEntry& entry = m_entries[i];
        const std::uint8_t* src = nullptr;
        std::uint32_t size = 0;
        if (compose[i].pending) {
            const SPending& p = m_pending[compose[i].position];
            if (!p.attr) {
                size = p.size;
                src = PendingBytes(p);
            } else if (!p.attr->IsNull()) {
                size = p.attr->GetDataSize();
                // An empty value (a BLOB of no bytes) is present all the same.
                src = size ? p.attr->GetData() : kNoBytes;
            }
        } else if (entry.IsPresent()) {
            size = entry.size;
            src = entry.size ? m_data.data() + entry.offset : kNoBytes;
        }
        if (!src) {
            entry = SAttrDataEntry{};
            continue;
        }
        if (size)
            std::memcpy(out + offset, src, size);
        entry.offset = static_cast<std::int32_t>(offset);
        entry.size = size;
        offset += size;
    }
    // The old buffer becomes the next composition's scratch.
    m_data.swap(spare);
    m_pending.clear();
    m_pendingBytes.clear();
}

void CVQAttrGroupBlockImpl::GetBufInfo(SBufInfo& info) const
{
    // The size follows from the entries alone: no serializer is borrowed for it.
    Compose();
    info.code = kKindBlock;
    info.length = CVQISAttrGroupBlockSerializer20Impl::BlockSize(m_entries, *m_provider);
}

void CVQAttrGroupBlockImpl::SaveToBuf(BYTE* data) const
{
    Compose();
    CSerializerLease serializer;
    // The block must take the size GetBufInfo gave for it.
    VQVerify(serializer->GetVersion() == CVQISAttrGroupBlockSerializer20Impl::kVersion);
    serializer->Prepare(m_entries, *m_provider);
    VQVerifyPtr(data);
    serializer->Write(data, m_data.empty() ? nullptr : m_data.data());
}

bool CVQAttrGroupBlockImpl::LoadFromBuf(const SBufInfo* info, const BYTE* data)
{
    if (!info || info->code != kKindBlock)
        return false;
    m_data.clear();
    m_entries.clear();
    m_pending.clear();
    m_pendingBytes.clear();
    if (!data)
        return false;
    CSerializerLease serializer;
    CVQAttrInfoProviderI* provider = nullptr;
    if (!serializer->Read(data, info->length, m_entries, provider, m_data))
        return false;
    m_provider = provider;
    return true;
}

void CVQAttrGroupBlockImpl::EnumAttrInfo(std::vector<SAttrInfo>& infos) const
{
    const ProvAttrInfoMap& map = m_provider->GetAttrInfoMap();
    infos.clear();
    infos.reserve(map.size());
    for (const auto& [name, info] : map)
        infos.push_back(ToAttrInfo(info));
}

bool CVQAttrGroupBlockImpl::GetAttrInfo(const std::wstring& name, SAttrInfo& info) const
{
    const ProvAttrInfoMap& map = m_provider->GetAttrInfoMap();
    auto it = map.find(name);
    if (it == map.end())
        return false;
    info = ToAttrInfo(it->second);
    return true;
}

std::wstring CVQAttrGroupBlockImpl::GetProviderName() const
{
    const wchar_t* name = m_provider->GetName();
    return name ? name : L"";
}
