/*
 * Copies both tables into owned definitions in table order and loads their texts at once, so the
 * rows and id arrays need not outlive the constructor. A missing text throws out of it, leaving no
 * half-filled object.
 */
#include "uifw/lists/ColumnDefs.h"

#include "core/resources/VQResources.h"

namespace RKUIMFC {

ColumnDefs::ColumnDefs(const SColumnRow* columns, int columnCount, const SColumnSetRow* sets, int setCount)
{
    for (int i = 0; i < columnCount; ++i) {
        const SColumnRow& row = columns[i];
        SColumnDef def;
        def.columnId = row.columnId;
        def.secondId = row.secondId;
        // Id 0 is not looked up; secondText stays empty.
        if (row.secondId != 0)
            def.secondText = LoadResStringOrThrow(row.secondId);
        def.caption = LoadResStringOrThrow(row.captionId);
        def.width = row.width;
        def.flags = row.flags;
        m_columns.push_back(std::move(def));
    }
    for (int i = 0; i < setCount; ++i) {
        const SColumnSetRow& row = sets[i];
        SColumnSet set;
        set.name = LoadResStringOrThrow(row.nameId);
        // A null or empty id list gives a named set without columns.
        if (row.ids != nullptr && row.count > 0)
            set.ids.assign(row.ids, row.ids + row.count);
        m_sets.push_back(std::move(set));
    }
}

} // namespace RKUIMFC
