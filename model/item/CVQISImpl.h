#pragma once
// The item's fields and the rules by which attributes are read and stored. The items
// module builds items, loads and saves their fields through the setters below and marks
// them stored; scanning attaches drivers and groups.
//
// Not synchronised: one thread at a time works on an item (the catalogue keeps others
// off). Operations that mark the item dirty need its module: when the module is gone they
// raise CVQError and change nothing.

#include "model/item/CVQISI.h"

class CVQISImpl : public CVQISI {
public:
    CVQISImpl() = default;
    CVQISImpl(const CVQISImpl&) = delete;
    CVQISImpl& operator=(const CVQISImpl&) = delete;
    ~CVQISImpl() override = default;

    ULONGLONG GetID() const override { return m_id; }
    bool GetAttribute(const std::wstring& name, CVQISAttributePtr& attr) override;
    bool SetAttribute(const CVQISAttributePtr& attr) override;
    ULONGLONG GetParentID() const override { return m_parentId; }
    const ISIDArray& GetChildIDs() const override { return m_childIds; }
    bool AddChild(const CVQISPtr& child) override;
    bool RemoveChild(ULONGLONG childId) override;
    const wchar_t* GetAccCode() const override;
    const std::vector<CVQISPDPtr>& GetISPDs() const override { return m_drivers; }
    void EnumAttrInfo(std::vector<SAttrInfo>& infos) override;
    bool GetAttrInfo(const std::wstring& name, SAttrInfo& info) override;
    DWORD GetFlags() const override { return m_flags; }
    CVQCatModuleISPtr GetModule() const override { return m_module.lock(); }
    int GetClassKind() const override { return kClassKindImpl; }

    // Stores the attribute straight into the first group that accepts it, without events
    // (scanning builds items this way before they are stored): a cached attribute of the
    // same name is dropped and the item is marked dirty with 4. False when no group takes
    // it; the module must exist (CVQError otherwise).
    bool PutAttribute(const CVQISAttributePtr& attr);
    // PutAttribute with a null value of the name (CVQAttrGroupI::StoreNull): false when no
    // group knows the name. An item that held no value of the name is not marked dirty.
    bool PutNullAttribute(const std::wstring& name);
    // PutAttribute with the value of the name read from its raw data (CVQAttrGroupI::
    // StoreBytes): false when no group knows the name.
    bool PutAttributeBytes(const std::wstring& name, const std::uint8_t* data, std::uint32_t size);
    // PutAttribute with an attribute of the type made from the raw data, without making it
    // (CVQAttrGroupI::StoreTypedBytes): false when no group takes it.
    bool PutAttributeBytes(const std::wstring& name, std::uint32_t type, const std::uint8_t* data,
                           std::uint32_t size);
    // Null makes the code empty.
    void SetAccCode(const wchar_t* code);
    void SetFlags(DWORD flags) { m_flags = flags; }
    // ORs the bits in.
    void SetISFlags(DWORD bits) { m_flags |= bits; }
    void SetID(ULONGLONG id) { m_id = id; }
    void SetParentID(ULONGLONG id) { m_parentId = id; }
    void SetChildIDs(const ISIDArray& ids) { m_childIds = ids; }
    void SetModule(const CVQCatModuleISPtr& module)
    {
        m_module = module;
        m_moduleSeen = module.get();
    }
    void AddISPD(const CVQISPDPtr& driver);
    void AddAttrGroup(const CVQAttrGroupPtr& group);
    std::size_t GetAttrGroupCount() const { return m_groups.size(); }
    CVQAttrGroupPtr GetAttrGroupAt(std::size_t index) const;
    // The groups in order, without a copy (for writing the item's attribute data).
    const std::vector<CVQAttrGroupPtr>& GetAttrGroups() const { return m_groups; }
    // Used when an item is read again.
    void ClearISPDs() { m_drivers.clear(); }
    void ClearAttrGroups();
    // Folds every group's pending values into its data, as a save does first, so that an
    // item that waits in memory before it is written keeps no attribute objects. Attribute
    // objects read before are then no longer the item's (see CVQAttrGroupI::FoldPending).
    void FoldAttrGroups();

private:
    CVQCatModuleISPtr LockModule() const;
    // The module without holding it, for the steps that every value stored takes: one
    // thread works on an item, so a module that is still there stays for the call.
    CVQCatModuleISI& LiveModule() const;
    // Offers the attribute to the groups in order and marks the item dirty (4) when one
    // takes it. False when none does.
    bool StoreAttribute(CVQCatModuleISI& module, const CVQISAttributePtr& attr);
    // The two PutAttributeBytes: with the value's type, or (none) the registered one.
    bool PutBytes(const std::wstring& name, const std::uint32_t* type, const std::uint8_t* data, std::uint32_t size);
    // Stores the value as it was into the group that holds it, without marks or events.
    void PutBack(const CVQISAttributePtr& previous);
    // A virtual folder's path part follows its alias.
    void SyncPathPartWithAlias(CVQCatModuleISI& module, const CVQISAttribute& attr);
    bool IsVirtualFolder() const;

    ULONGLONG m_id = 0;
    DWORD m_flags = 0;
    std::wstring m_accCode;
    std::vector<CVQISPDPtr> m_drivers;
    std::vector<CVQAttrGroupPtr> m_groups;
    std::weak_ptr<CVQCatModuleISI> m_module;
    CVQCatModuleISI* m_moduleSeen = nullptr; // m_module's object, used only while it has not expired
    ISIDArray m_childIds;
    ULONGLONG m_parentId = 0;
    CVQISAttributePtr m_lastAttr;
};

// Asks the driver for its attribute group and attaches the driver (S_OK and S_FALSE) and
// the group (S_OK only). A failing code attaches nothing. Returns the driver's code.
HRESULT AttachISPD(CVQISImpl& item, const CVQISPDPtr& driver);
