/*
 * Declares how the tables and indexes of a database are created and how its tables are walked:
 * GetTableCount tells how many there are, GetTable gives the name and schema of one.
 */
#pragma once
// The tables of one database.

#include "database/interfaces/CTableSchemaI.h"

#include <memory>
#include <string>

namespace RKDB {

class CCatalogI {
public:
    virtual ~CCatalogI() = default;
    virtual HRESULT CreateTable(const std::wstring& table, const std::shared_ptr<CTableSchemaI>& schema) = 0;
    virtual HRESULT CreateIndex(const std::wstring& table, const SIndexDef& index) = 0;
    virtual HRESULT GetTableCount(int& count) = 0;
    virtual HRESULT GetTable(int index, std::wstring* name, std::shared_ptr<CTableSchemaI>* schema) = 0;
};

using CCatalogPtr = std::shared_ptr<CCatalogI>;

} // namespace RKDB
