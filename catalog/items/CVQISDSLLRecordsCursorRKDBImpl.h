#pragma once
// A forward walk over every row of the item table: id, parent id and child ids of the
// current row, and whether its attribute data loads.

#include "database/interfaces/CRecordSetI.h"

#include <memory>
#include <vector>

class CVQISDSLLRecordsCursorRKDBImpl {
public:
    explicit CVQISDSLLRecordsCursorRKDBImpl(std::shared_ptr<RKDB::CRecordSetI> recordSet);

    HRESULT MoveFirst();
    // 0x80070026 after the last row.
    HRESULT MoveNext();
    // E_UNEXPECTED without a current row.
    HRESULT GetID(ULONGLONG& id);
    // 0 when the parent is NULL.
    HRESULT GetParentID(ULONGLONG& id);
    // E_FAIL when the stored list is damaged.
    HRESULT GetChildIDs(std::vector<ULONGLONG>& ids);
    // S_OK when the row's attribute data loads as an item's does, S_FALSE when it does not.
    HRESULT CheckAttrData();

private:
    HRESULT TakeCurrent();

    std::shared_ptr<RKDB::CRecordSetI> m_recordSet;
    std::shared_ptr<RKDB::CRecordI> m_current;
};
