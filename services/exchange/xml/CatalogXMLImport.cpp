#include "services/exchange/xml/CatalogXMLImport.h"

#include "services/exchange/xml/CVQCatalogImpXMLContentHandlerRootImpl.h"

#include "catalog/catalog/CVQCatalogTransactionContext.h"
#include "core/files/VQFileHelpers.h"
#include "core/xml/CFactory3Impl.h"
#include "database/streams/CStreamOnVQFileImpl.h"

namespace {

// The page cache an import may fill before changed pages go to the file: twice SQLite's
// default. Rows go in in id order, so what spills past it is written once and seldom read
// again; every page more is memory taken new, which costs more than writing a page out
// (with 16 MiB an import of 100,000 items took 24 MiB more memory, with 4 MiB 10, and was
// no slower for writing the rest out).
constexpr int kImportPageCacheKiB = 4 * 1024;
// About the bytes of an item as the export writes it (its element, its drivers and the values
// of its scan data): the file's size over it tells roughly how many ids the import will map.
constexpr LONGLONG kFileBytesPerItem = 512;

// Keeps the parser's first complaint, for the error text.
class CFirstError : public DORAVOD::CSAXErrorHandlerI {
public:
    HRESULT Error(const std::shared_ptr<DORAVOD::CSAXLocatorI>& at, const std::wstring& text, HRESULT) override
    {
        return Keep(at, text);
    }
    HRESULT FatalError(const std::shared_ptr<DORAVOD::CSAXLocatorI>& at, const std::wstring& text, HRESULT) override
    {
        return Keep(at, text);
    }
    HRESULT IgnorableWarning(const std::shared_ptr<DORAVOD::CSAXLocatorI>&, const std::wstring&, HRESULT) override
    {
        return S_OK;
    }
    const std::wstring& Text() const { return m_text; }

private:
    HRESULT Keep(const std::shared_ptr<DORAVOD::CSAXLocatorI>& at, const std::wstring& text)
    {
        if (m_text.empty())
            m_text = L"line " + std::to_wstring(at ? at->GetLineNumber() : -1) + L": " + text;
        return S_OK;
    }
    std::wstring m_text;
};

} // namespace

HRESULT ImportCatalogXML(const std::wstring& path, const CVQCatalogPtr& catalog)
{
    try {
        if (!catalog)
            return E_POINTER;
        DORAVOD::CFactory3Impl factory;
        std::shared_ptr<DORAVOD::CSAXXMLReaderI> reader;
        HRESULT hr = factory.CreateSAXXMLReader(reader);
        if (FAILED(hr))
            return hr;
        auto root = std::make_shared<CVQCatalogImpXMLContentHandlerRootImpl>(catalog, *reader);
        reader->SetContentHandler(root);
        const auto errors = std::make_shared<CFirstError>();
        reader->SetErrorHandler(errors);

        std::shared_ptr<CVQFileI> file;
        hr = OpenFSFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, file);
        if (FAILED(hr))
            return hr;
        CStreamOnVQFileImpl stream(file);
        LONGLONG fileSize = 0;
        if (FAILED(file->GetSize(fileSize)) || fileSize < 0)
            fileSize = 0;
        root->ExpectItems(static_cast<std::size_t>(fileSize / kFileBytesPerItem));

        std::shared_ptr<CVQCatalogTransactionContext> transaction;
        ThrowIfFailed(catalog->BeginTransaction(L"CNTX_ImportXML", transaction));
        // A large file writes far more pages than SQLite's default cache holds, all in this
        // one savepoint; the cache grows only as far as the import needs.
        ThrowIfFailed(transaction->WidenPageCache(kImportPageCacheKiB));
        hr = reader->Parse(stream);
        if (FAILED(hr)) {
            if (hr == DORAVOD::VQ_E_XML_NOT_WELL_FORMED)
                CVQErrorGlobal::Store(CVQError(hr, L"The file \"" + path + L"\" is not a well-formed XML document (" +
                                                       errors->Text() + L")."));
            const CVQError failure = CVQErrorGlobal::Snapshot();
            root->Discard();
            // What stays in memory (the categories made) is kept in the file's transaction.
            transaction->Commit();
            CVQErrorGlobal::Store(failure);
            return hr;
        }
        return transaction->Commit();
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
