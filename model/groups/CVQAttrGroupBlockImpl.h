#pragma once
// The group that keeps its provider's values as one block of raw data with one entry
// (offset, size) per provider attribute. Stores and reads collect pending attribute
// objects; every save first folds them into the raw data (composition), so a value
// changed in place on an object handed out by GetAttribute is saved too.
//
// Saving and loading borrow a serializer from the process-wide pool for the length of
// the one call and give it back before returning, whatever happens. Asking the size
// borrows none: the size of a block follows from its entries.

#include "model/groups/CVQAttrGroupI.h"
#include "model/attrinfo/CVQAttrInfoProviderI.h"
#include "model/groups/SAttrDataEntry.h"

#include <cstdint>
#include <vector>

class CVQAttrGroupBlockImpl : public CVQAttrGroupI {
public:
    // Per provider attribute during one composition.
    struct SComposeInfo {
        bool pending = false;
        std::uint32_t position = 0; // in the pending array
    };

    CVQAttrGroupBlockImpl(std::vector<std::uint8_t> data, std::vector<SAttrDataEntry> entries,
                          CVQAttrInfoProviderI* provider);
    // A group of the provider with every attribute absent.
    static std::shared_ptr<CVQAttrGroupBlockImpl> CreateEmpty(CVQAttrInfoProviderI& provider);

    void GetBufInfo(SBufInfo& info) const override;
    void SaveToBuf(BYTE* data) const override;
    bool LoadFromBuf(const SBufInfo* info, const BYTE* data) override;
    bool GetAttribute(const std::wstring& name, CVQISAttributePtr& attr) override;
    // A value whose type differs from the registered one is refused with E_INVALIDARG:
    // the block takes every fixed size from the registry, so a value of another size
    // would shift every later offset and corrupt the item.
    bool StoreAttribute(const CVQISAttributePtr& attr) override;
    using CVQAttrGroupI::StoreNull;
    bool StoreNull(const std::wstring& name, bool& changed) override;
    // Bytes the attribute would keep as they are (ISAttrKeepsBytes) wait as they are until
    // the next composition; GetAttribute makes the attribute when it is asked for.
    bool StoreBytes(const std::wstring& name, const std::uint8_t* data, std::uint32_t size) override;
    // The name is looked up once; a name registered with another type is refused with
    // E_INVALIDARG, as StoreAttribute refuses its attribute.
    bool StoreTypedBytes(const std::wstring& name, std::uint32_t type, const std::uint8_t* data,
                         std::uint32_t size) override;
    void EnumAttrInfo(std::vector<SAttrInfo>& infos) const override;
    bool GetAttrInfo(const std::wstring& name, SAttrInfo& info) const override;
    std::wstring GetProviderName() const override;
    void FoldPending() override { Compose(); }
    virtual DWORD GetKind() const { return kKindBlock; }

    CVQAttrInfoProviderI* GetProvider() const { return m_provider; }

private:
    // A pending value with its attribute's index in the provider's list, so that neither
    // a later store nor the composition has to look its name up again: an attribute, or
    // (attr empty) the value's raw data at offset in m_pendingBytes.
    struct SPending {
        std::uint32_t index;
        CVQISAttributePtr attr;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };

    void Compose() const;
    bool StoreBytesOf(const SProvAttrInfo& info, const std::uint8_t* data, std::uint32_t size);
    // The pending entry of the index, added when there is none.
    SPending& PendingSlot(std::uint32_t index) const;
    void AddPending(std::uint32_t index, const CVQISAttributePtr& attr) const;
    const std::uint8_t* PendingBytes(const SPending& p) const;

    // Saving is const to callers but folds the pending values into the stored data.
    mutable std::vector<SPending> m_pending;
    mutable std::vector<std::uint8_t> m_pendingBytes;
    mutable std::vector<std::uint8_t> m_data;
    mutable std::vector<SAttrDataEntry> m_entries;
    CVQAttrInfoProviderI* m_provider;
};
