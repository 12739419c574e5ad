#pragma once
// The categories of one item, in the order they were added, held weakly (the categories
// module owns them). Its buffer form (format code 4, the ids as 64-bit values) is exactly
// the value of the item's "SDACtg" attribute; loading resolves the ids through the bound
// categories module and drops those it no longer knows (categories deleted since), so the
// next save writes the shortened list. Categories destroyed since they were added are
// skipped when saving. One thread at a time.

#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQSPCollI.h"

#include "core/archive/CVQBufSerializable.h"

#include <cstddef>
#include <memory>
#include <vector>

class CVQISCtgColWeak : public CVQSPCollI<CVQISCategoryPtr>, public CVQBufSerializable {
public:
    static constexpr LONG kCollKind = 4;

    CVQISCtgColWeak() { m_entries.reserve(5); }

    std::size_t GetCount() const override { return m_entries.size(); }
    bool IsEmpty() const override { return m_entries.empty(); }
    bool Add(const CVQISCategoryPtr& category) override;
    bool Remove(const CVQISCategoryPtr& category) override;
    bool Next(CVQISCategoryPtr& category) override;
    void Reset() override { m_position = 0; }
    void Clear() override;
    bool Contains(const CVQISCategoryPtr& category) const override;
    LONG GetCollKind() const override { return kCollKind; }

    void GetBufInfo(SBufInfo& info) const override;
    void SaveToBuf(BYTE* data) const override;
    // Always true: another format code gives no ids, and so does a module that is gone.
    bool LoadFromBuf(const SBufInfo* info, const BYTE* data) override;

    // The module through which LoadFromBuf resolves ids.
    void SetCategoriesModule(const CVQCatModuleISCtgPtr& module) { m_module = module; }

private:
    std::vector<LONGLONG> LiveIDs() const;

    std::vector<std::weak_ptr<CVQISCategoryI>> m_entries;
    std::size_t m_position = 0;
    std::weak_ptr<CVQCatModuleISCtgI> m_module;
};
