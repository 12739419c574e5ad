#include "services/exchange/xml/CatalogXMLImport.h"

#include "services/exchange/xml/CVQCatalogImpXMLContentHandlerRootImpl.h"

#include "catalog/catalog/CVQCatalogTransactionContext.h"
#include "core/files/VQFileHelpers.h"
#include "core/xml/CFactory3Impl.h"
#include "database/streams/CStreamOnVQFileImpl.h"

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

        std::shared_ptr<CVQFileI> file;
        hr = OpenFSFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, file);
        if (FAILED(hr))
            return hr;
        CStreamOnVQFileImpl stream(file);

        std::shared_ptr<CVQCatalogTransactionContext> transaction;
        ThrowIfFailed(catalog->BeginTransaction(L"CNTX_ImportXML", transaction));
        hr = reader->Parse(stream);
        if (FAILED(hr)) {
            if (hr == DORAVOD::VQ_E_XML_NOT_WELL_FORMED)
                CVQErrorGlobal::Store(CVQError(hr, L"The file \"" + path + L"\" is not a well-formed XML document."));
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
