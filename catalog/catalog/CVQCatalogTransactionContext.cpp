#include "catalog/catalog/CVQCatalogTransactionContext.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/SearchIndexFlush.h"
#include "database/interfaces/SqlHelpers.h"

#include <limits>

namespace {

LONGLONG Scalar(RKDB::CConnectionI& connection, const std::wstring& text)
{
    VARIANT value;
    ThrowIfFailed(RKDB::ExecuteScalar(connection, text, value));
    VARIANT number;
    ThrowIfFailed(VariantChangeType(&number, &value, VT_I8));
    return number.llVal;
}

} // namespace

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
    if (!m_ended) {
        try {
            // Not taken back (the flush before it failed): its work stays, and so does the modules'.
            m_catalog->SavepointEnded(*this, true);
        } catch (...) {
            // The catalogue marked itself no longer valid; a destructor never throws.
        }
    }
    try {
        RestorePageCache(); // when the end above did not
    } catch (...) {
        // Only the cache's size limit is at stake, on a connection that is gone already.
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
        // A rollback that failed left the work in the file: the modules keep theirs too.
        m_catalog->SavepointEnded(*this, commit || FAILED(hr));
        RestorePageCache();
        if (!commit)
            ReloadSearchIndexChecksums();
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

int CVQCatalogTransactionContext::PageCacheKiB(RKDB::CConnectionI& connection, LONGLONG* raw)
{
    const LONGLONG size = Scalar(connection, L"pragma cache_size");
    if (raw)
        *raw = size;
    // Negative: KiB; positive: pages.
    const LONGLONG kib = size < 0 ? -size : size * Scalar(connection, L"pragma page_size") / 1024;
    return static_cast<int>(std::min<LONGLONG>(kib, std::numeric_limits<int>::max()));
}

HRESULT CVQCatalogTransactionContext::WidenPageCache(int kib)
{
    if (m_ended)
        return E_UNEXPECTED;
    try {
        LONGLONG raw = 0;
        if (kib <= PageCacheKiB(*m_connection, &raw))
            return S_FALSE;
        ThrowIfFailed(RKDB::ExecuteSQL(*m_connection, L"pragma cache_size = " + std::to_wstring(-LONGLONG{kib})));
        if (m_restoreCacheSize == 0)
            m_restoreCacheSize = raw;
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatalogTransactionContext::RestorePageCache()
{
    if (m_restoreCacheSize == 0)
        return;
    const LONGLONG raw = m_restoreCacheSize;
    m_restoreCacheSize = 0;
    // A pragma that only sets a limit: it fails only on a connection that is gone.
    RKDB::ExecuteSQL(*m_connection, L"pragma cache_size = " + std::to_wstring(raw));
}
