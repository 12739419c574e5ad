#pragma once
// What an indexing module (notes, previews, file contents) keeps of its index in the search
// engine: the index kind, whether it is open, and the items module of the catalogue it was
// opened for, whose deletions are the only ones that concern the module.

#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "core/storage/CVQStorageI.h"
#include "fulltext/engine/SIndexOpenInfo.h"
#include "model/events/ItemModelEvents.h"
#include "model/item/CVQCatModuleISI.h"

#include <functional>
#include <memory>

class CVQCatalog;

class CModuleIndexLink {
public:
    explicit CModuleIndexLink(std::int32_t kind) : m_kind(kind) {}

    std::int32_t GetKind() const { return m_kind; }
    bool IsOpen() const { return m_open; }
    // Opens the index for the catalogue's items module; makeInfo is asked once the catalogue is known.
    HRESULT Open(const std::weak_ptr<CVQCatalog>& catalog, const std::function<RKIdx::SIndexOpenInfo()>& makeInfo);
    void Close();
    // Close for a destructor: at exit the engine may be gone before the catalogue.
    void CloseQuietly() noexcept;
    HRESULT Optimize();
    // Writes the engine's indexes while open; a failure is thrown.
    void Flush();
    // Whether deleted items are items of the catalogue the index is open for, deleted by a
    // change rather than taken back (their documents then went back with the file).
    bool Concerns(const CISDeletedEvt& event) const;
    // The open information of an index over the module's index storage whose hits carry the
    // item and one id of the module's own rows (a note, a preview) under idField.
    RKIdx::SIndexOpenInfo MakeRowIdOpenInfo(const std::shared_ptr<CVQStorageI>& storage, const wchar_t* idField,
                                            std::int32_t idTermKind) const;

    // The module's CheckModule over the worker's connection (CVQCatModuleFileCheckI): the
    // index in the data source's storage of the file, its files against their checksums and
    // the library's reader opened, as the engine's CheckIndex answers; a damaged index is the
    // module's problem with problemText. Empty while the index is not open, or not vouched
    // for by its checksums (read through first, or its record damaged): that check stays
    // with the component check.
    CVQCatModuleFileCheckI::FileCheck PrepareFileCheck(const GUID& dataSource, const GUID& module,
                                                       std::wstring problemText) const;

private:
    std::int32_t m_kind;
    bool m_open = false;
    std::weak_ptr<CVQCatModuleISI> m_items;
};

// On a file-check worker: the storage of a module's index as the file holds it (storageName
// in the storage table) and its checksum record, over the worker's connection. S_FALSE when
// the file holds no such index (never saved). Throws CVQError.
HRESULT OpenStoredModuleIndex(const RKDB::CConnectionPtr& connection, const std::wstring& storageName,
                              const std::wstring& sumsName, RKIdx::SIndexOpenInfo& info);
