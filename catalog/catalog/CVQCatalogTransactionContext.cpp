#include "catalog/catalog/CVQCatalogTransactionContext.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/SearchIndexFlush.h"

CVQCatalogTransactionContext::CVQCatalogTransactionContext(std::shared_ptr<CVQCatalog> catalog,
                                                           std::shared_ptr<RKDB::CConnectionI> connection,
                                                           std::wstring name)
    : m_name(std::move(name)), m_catalog(std::move(catalog)), m_connection(std::move(connection))
{
}

CVQCatalogTransactionContext::~CVQCatalogTransactionContext()
{
    if (!m_ended) {
        try {
            Rollback();
        } catch (...) {
            // A destructor ends the savepoint as well as it can and never throws.
        }
    }
}

HRESULT CVQCatalogTransactionContext::Commit() { return End(true); }

HRESULT CVQCatalogTransactionContext::Rollback() { return End(false); }

HRESULT CVQCatalogTransactionContext::End(bool commit)
{
    if (m_ended)
        return E_UNEXPECTED;
    try {
        m_catalog->FlushAll();
        const HRESULT hr = commit ? m_connection->Commit(m_name) : m_connection->Rollback(m_name);
        m_ended = true;
        if (!commit)
            ReloadSearchIndexChecksums();
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
