#pragma once
// A categories module for tests: categories made by id and name, found by id.

#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQISCategoryI.h"

#include <map>
#include <memory>
#include <string>

namespace qbtest {

class CCategoryDouble : public CVQISCategoryI {
public:
    CCategoryDouble(LONGLONG id, std::wstring text) : m_id(id), m_text(std::move(text)) {}
    LONGLONG GetID() const override { return m_id; }
    std::wstring GetText() const override { return m_text; }
    void SetText(const std::wstring& text) override { m_text = text; }
    CVQISCategoryPtr GetParent() const override { return {}; }
    std::shared_ptr<CVQISCategoriesColROEx> GetChildren() override { return {}; }
    std::wstring GetPath() const override { return m_text; }

private:
    LONGLONG m_id;
    std::wstring m_text;
};

class CCategoriesDouble : public CVQCatModuleISCtgI {
public:
    CVQISCategoryPtr Make(LONGLONG id, const std::wstring& name)
    {
        auto category = std::make_shared<CCategoryDouble>(id, name);
        byId[id] = category;
        return category;
    }
    bool FindCategoryByID(LONGLONG id, CVQISCategoryPtr& category) override
    {
        auto it = byId.find(id);
        category = it == byId.end() ? nullptr : it->second;
        return static_cast<bool>(category);
    }
    std::map<LONGLONG, CVQISCategoryPtr> byId;
};

} // namespace qbtest
