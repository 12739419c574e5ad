#pragma once

#include "database/interfaces/CCatalogI.h"

#include <vector>

namespace RKDB {

class CConnectionI;

// The table catalogue of one connection. It holds the connection weakly (the connection
// owns it); once the connection is gone its operations answer E_UNEXPECTED.
class CCatalogSQLiteImpl : public CCatalogI {
public:
    explicit CCatalogSQLiteImpl(std::weak_ptr<CConnectionI> connection) : m_connection(std::move(connection)) {}

    HRESULT CreateTable(const std::wstring& table, const std::shared_ptr<CTableSchemaI>& schema) override;
    HRESULT CreateIndex(const std::wstring& table, const SIndexDef& index) override;
    HRESULT GetTableCount(int& count) override;
    HRESULT GetTable(int index, std::wstring* name, std::shared_ptr<CTableSchemaI>* schema) override;

    // The statement texts, exposed for the code that checks them.
    static HRESULT BuildCreateTableText(const std::wstring& table, const CTableSchemaI& schema, std::wstring& text);
    static HRESULT BuildCreateIndexText(const std::wstring& table, const SIndexDef& index, std::wstring& text);

private:
    bool LoadTableList(CConnectionI& connection);
    HRESULT RunStatement(CConnectionI& connection, const std::wstring& text);

    std::weak_ptr<CConnectionI> m_connection;
    std::vector<std::wstring> m_tables;
    bool m_loaded = false;
};

} // namespace RKDB
