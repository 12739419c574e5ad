#pragma once
// A forward-only walk over the rows of an executed command.

#include "database/interfaces/CRecordI.h"

#include <memory>

namespace RKDB {

class CConnectionI;

class CRecordSetI {
public:
    virtual ~CRecordSetI() = default;
    virtual HRESULT MoveFirst() = 0;
    virtual HRESULT MoveNext() = 0;
    virtual bool IsEOF() const = 0;
    // The same record object for every row, bound anew each time.
    virtual HRESULT GetRecord(std::shared_ptr<CRecordI>& record) = 0;
    virtual HRESULT NewRecord(std::shared_ptr<CRecordI>& record) = 0;
    virtual HRESULT NewReplaceRecord(std::shared_ptr<CRecordI>& record) = 0;
    virtual HRESULT GetConnection(std::shared_ptr<CConnectionI>& connection) = 0;
};

using CRecordSetPtr = std::shared_ptr<CRecordSetI>;

} // namespace RKDB
