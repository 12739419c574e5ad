/*
 * Declares a table schema taken from a statement's result columns; it shares the statement until
 * the connection closes, after which GetColumn answers false.
 */
#pragma once

#include "database/sqlite/internal/CSQLiteResourceHolder.h"
#include "database/interfaces/CTableSchemaImpl.h"

namespace RKDB {

// The result columns of one prepared statement. Construction throws CVQError.
class CTableSchemaSQLiteImpl : public CTableSchemaImpl, public CSQLiteResourceHolder {
public:
    CTableSchemaSQLiteImpl(std::shared_ptr<CSQLiteResourceManagerI> manager, StmtPtr stmt);
    ~CTableSchemaSQLiteImpl() override;

    bool GetColumn(int index, SColumnDef& column) const override;
    void ReleaseResources() override;
    // The constructor has already copied the columns out, so there is nothing to drop.
    void ResetResources() override {}
    const char* DescribeState() const override { return m_stmt ? "allocated" : "free"; }

private:
    StmtPtr m_stmt;
};

} // namespace RKDB
