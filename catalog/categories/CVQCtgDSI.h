#pragma once
// Where the categories module keeps its tree: one row per category. Each write answers
// false when it failed (the reason left in CVQErrorGlobal); deletions may wait until the
// data source is detached from the file.

#include "core/files/CVQRecIDGeneratorI.h"
#include "model/categories/CVQISCategoryI.h"

#include <memory>
#include <string>
#include <vector>

class CVQCtgDSI {
public:
    // One stored category; a top-level category (a child of the root) has parent 0.
    struct SCtgRow {
        std::wstring text;
        LONGLONG id = 0;
        LONGLONG parentId = 0;
    };

    virtual ~CVQCtgDSI() = default;
    // The ids of new categories; empty while detached.
    virtual std::shared_ptr<CVQRecIDGeneratorI> GetIDGenerator() = 0;
    virtual bool DeleteCategory(LONGLONG id) = 0;
    virtual bool AddCategory(const CVQISCategoryI& category) = 0;
    virtual bool UpdateCategory(const CVQISCategoryI& category) = 0;
    // Replaces the rows with every stored category, in table order.
    virtual bool LoadCategories(std::vector<SCtgRow>& rows) = 0;
    // The catalogue's savepoints, as the module is told of them (CVQCatModuleI): taken back,
    // a savepoint leaves no deletion it made waiting.
    virtual void OnSavepointBegun() {}
    virtual void OnSavepointEnded(bool kept) { (void)kept; }
};

using CVQCtgDSPtr = std::shared_ptr<CVQCtgDSI>;
