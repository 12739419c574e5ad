#pragma once
// The common implementation of a core object over the interface it implements (every
// driver, scan space, scan service, accessor, document-reader factory and preview creator
// derives from it). Name and version never change. The two property sets come into being
// on the first call of GetDefaultProps, GetProps or ApplyProps:
//   1. an empty default set filled by FillDefaultOptions;
//   2. the current set as a copy of it;
//   3. 60001 / 60002 from GetObjectFlags, in both sets;
//   4. 60003 / 60004 from GetObjectTexts when it answers true, in both sets.
//
// The scan applies a profile's options on its worker thread while windows read the same
// object's options, so the sets are made exactly once (under a lock) and are locked sets
// (CVQLockedPropSet); ApplyProps writes its values in one step.
//
// Other names of the same operations: GetPropSet = GetDefaultProps, GetExtPropSet =
// GetProps, SetOptions = ApplyProps; hooks GetPropIDs = GetOptionIDs, SetDefaultProps =
// FillDefaultOptions, GetSwitchFlags = GetObjectFlags, GetTexts = GetObjectTexts.

#include "model/pluggable/CVQCoreObjectI.h"
#include "model/coreobjects/CVQLockedPropSet.h"

#include <cstddef>
#include <cwchar>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

template <typename TInterface>
class CVQCoreObjectBaseImpl : public TInterface {
public:
    CVQCoreObjectBaseImpl(std::wstring name, WORD version) : m_name(std::move(name)), m_version(version) {}
    CVQCoreObjectBaseImpl(const CVQCoreObjectBaseImpl&) = delete;
    CVQCoreObjectBaseImpl& operator=(const CVQCoreObjectBaseImpl&) = delete;

    const wchar_t* GetName() const override { return m_name.c_str(); }
    WORD GetVersion() const override { return m_version; }
    bool IsSame(const wchar_t* name, WORD version) const override
    {
        return name && m_name == name && m_version == version;
    }
    CVQPropSetPtr GetDefaultProps() override
    {
        CreatePropSets();
        return m_defaultProps;
    }
    CVQPropSetPtr GetProps() override
    {
        CreatePropSets();
        return m_props;
    }
    bool ApplyProps(const CVQPropSetPtr& props) override
    {
        CreatePropSets();
        const PropID* ids = nullptr;
        std::size_t count = 0;
        if (props && GetOptionIDs(ids, count) && ids)
            m_props->SetValuesFrom(*props, ids, count);
        return true;
    }

protected:
    // The ids of the object's options; false when it has none.
    virtual bool GetOptionIDs(const PropID*& ids, std::size_t& count)
    {
        (void)ids;
        (void)count;
        return false;
    }
    // Writes the object's default option values.
    virtual void FillDefaultOptions(CVQPropSetI& props) { (void)props; }
    virtual void GetObjectFlags(bool& configurable, bool& switchable)
    {
        configurable = false;
        switchable = false;
    }
    virtual bool GetObjectTexts(std::wstring& displayName, std::wstring& description)
    {
        (void)displayName;
        (void)description;
        return false;
    }

private:
    void CreatePropSets()
    {
        std::lock_guard lock(m_createMutex);
        if (m_props)
            return;
        // Built aside and published only when every hook succeeded: a hook that throws
        // (a missing resource text) leaves the object as it was, to be tried again.
        auto defaults = std::make_shared<CVQLockedPropSet>();
        FillDefaultOptions(*defaults);
        auto current = CVQLockedPropSet::CopyOf(*defaults);
        bool configurable = false;
        bool switchable = false;
        GetObjectFlags(configurable, switchable);
        for (CVQLockedPropSet* set : {defaults.get(), current.get()}) {
            set->SetValue(kCOPropConfigurable, PropValue(configurable));
            set->SetValue(kCOPropSwitchable, PropValue(switchable));
        }
        std::wstring displayName;
        std::wstring description;
        if (GetObjectTexts(displayName, description)) {
            for (CVQLockedPropSet* set : {defaults.get(), current.get()}) {
                set->SetValue(kCOPropDisplayName, PropValue(displayName));
                set->SetValue(kCOPropDescription, PropValue(description));
            }
        }
        m_defaultProps = std::move(defaults);
        m_props = std::move(current);
    }

    const std::wstring m_name;
    const WORD m_version;
    std::mutex m_createMutex;
    std::shared_ptr<CVQLockedPropSet> m_defaultProps;
    std::shared_ptr<CVQLockedPropSet> m_props;
};
