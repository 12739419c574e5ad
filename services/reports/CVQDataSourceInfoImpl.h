/*
 * Holds the five settings of a report run as plain values that the setters fill and the getters of
 * the interface hand back. Nothing is checked or computed here, so a setting left out shows as its
 * default: no items, no template modifier, owner 0 and an empty name.
 */
#pragma once
// The data-source description of one report run; include-subitems starts set.

#include "services/reports/CVQDataSourceInfoI.h"

namespace ISReport {

class CVQDataSourceInfoImpl : public CVQDataSourceInfoI {
public:
    std::shared_ptr<const CVQISCol> GetItems() const override { return m_items; }
    bool GetIncludeSubitems() const override { return m_includeSubitems; }
    std::uintptr_t GetOwnerWindow() const override { return m_owner; }
    CFRTemplateModifierPtr GetTemplateModifier() const override { return m_modifier; }
    const std::wstring& GetName() const override { return m_name; }

    void SetItems(std::shared_ptr<const CVQISCol> items) { m_items = std::move(items); }
    void SetIncludeSubitems(bool include) { m_includeSubitems = include; }
    void SetOwnerWindow(std::uintptr_t owner) { m_owner = owner; }
    void SetTemplateModifier(CFRTemplateModifierPtr modifier) { m_modifier = std::move(modifier); }
    void SetName(std::wstring name) { m_name = std::move(name); }

private:
    // Shared, not copied; const, so the collection cannot be changed through here.
    std::shared_ptr<const CVQISCol> m_items;
    bool m_includeSubitems = true;
    std::uintptr_t m_owner = 0;
    CFRTemplateModifierPtr m_modifier;
    std::wstring m_name;
};

} // namespace ISReport
