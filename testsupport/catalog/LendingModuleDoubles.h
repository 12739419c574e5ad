#pragma once
// Doubles of the two lending modules, which no catalogue of this program has: an inventory
// module that answers one entry per disc it knows a name for, a persons module that answers
// the records a test gives, and a factory that hands a catalogue a given module for a
// test's time (ScopedModuleOf, under the module's GUID in the catalogue registry).

#include "catalog/module/CCMFactoryI.h"
#include "catalog/lending/CVQCatModuleInventoryI.h"
#include "catalog/lending/CVQCatModulePersonsI.h"
#include "testsupport/catalog/CCatModuleIdle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CInventoryEntryDouble : public CVQInventoryEntryI {
public:
    explicit CInventoryEntryDouble(std::wstring name) : m_name(std::move(name)) {}
    const std::wstring& GetDisplayName() const override { return m_name; }

private:
    std::wstring m_name;
};

class CInventoryModuleDouble : public CCatModuleIdle<CVQCatModuleInventoryI>,
                               public std::enable_shared_from_this<CInventoryModuleDouble> {
public:
    CInventoryModuleDouble() : CCatModuleIdle(GUID_CM_Inventory) {}

    // The inventory interface, unless answersInterface is off.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // Records the ids asked for; one entry per id with a name, in the ids' order.
    HRESULT GetEntries(const std::vector<ULONGLONG>& discIds, std::vector<CVQInventoryEntryPtr>& entries) override;

    bool answersInterface = true;
    std::map<ULONGLONG, std::wstring> names;
    std::vector<std::vector<ULONGLONG>> asked;
};

class CPersonRecordDouble : public CVQPersonRecordI {
public:
    CPersonRecordDouble(std::wstring first, std::wstring second, std::wstring third)
        : m_texts{std::move(first), std::move(second), std::move(third)}
    {
    }
    const std::wstring& GetField1Text() const override { return m_texts[0]; }
    const std::wstring& GetField2Text() const override { return m_texts[1]; }
    const std::wstring& GetField3Text() const override { return m_texts[2]; }

private:
    std::wstring m_texts[3];
};

class CPersonsModuleDouble : public CCatModuleIdle<CVQCatModulePersonsI>,
                             public std::enable_shared_from_this<CPersonsModuleDouble> {
public:
    CPersonsModuleDouble() : CCatModuleIdle(GUID_CM_Persons) {}

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    HRESULT GetPersons(std::vector<CVQPersonRecordPtr>& persons) override;

    // Adds a record of the three texts.
    void Add(std::wstring first, std::wstring second, std::wstring third);

    bool answersInterface = true;
    std::vector<CVQPersonRecordPtr> records;
};

// Puts a factory that makes `module` into the catalogue registry for the scope, and the
// factory it replaced back at the end; a catalogue then loads it with LoadModule(guid).
class ScopedModuleOf {
public:
    ScopedModuleOf(const GUID& guid, CVQCatModulePtr module);
    ~ScopedModuleOf();
    ScopedModuleOf(const ScopedModuleOf&) = delete;
    ScopedModuleOf& operator=(const ScopedModuleOf&) = delete;

private:
    GUID m_guid;
    std::shared_ptr<CCMFactoryI> m_previous;
};
