#pragma once
// Reads the items section of the exchange file below the catalogue's root item. The file's
// root item ("id_parent" 0) is merged into the catalogue's root; every other item is made
// new, with its drivers and attributes, below the item its "id_parent" names (which must
// come earlier in the file). Items whose parent is already in the catalogue wait until the
// end of "is_data" and are then attached with everything below them, so a file that stops
// half-way attaches nothing; Discard then deletes what was made, attached or not (a file that
// stops after its items section). Pops itself off the
// reader at the end of "is_data". The items of the bookmark folders' section are read the
// same way below the bookmark folders' root.
//
// The items' category lists ("SDACtg") are mapped through the file's category ids; ids the
// file does not map are dropped, and so is the whole list when the file gave no ids.

#include "services/exchange/xml/CImportIDMap.h"
#include "services/exchange/xml/SCatalogXMLImportState.h"

#include "catalog/catalog/CVQCatalog.h"
#include "core/xml/CSAXXMLReaderI.h"
#include "model/item/CVQISImplEx.h"
#include "scan/provider/CVQCatEventsISScanCol.h"

#include <string>
#include <utility>
#include <vector>

class CVQCatModImpXMLContentHandlerISImpl : public DORAVOD::CSAXContentHandlerI {
public:
    // The longest base64 text of one attribute value (64 MiB of digits).
    static constexpr std::size_t kMaxAttrDigits = std::size_t(64) << 20;

    // rootKind: the tree the items go into, the discs' by default (the bookmark folders'
    // for their section).
    CVQCatModImpXMLContentHandlerISImpl(const CVQCatalogPtr& catalog, DORAVOD::CSAXXMLReaderI& reader,
                                        std::shared_ptr<SCatalogXMLImportState> state,
                                        UINT rootKind = CVQCatalog::kRootKindDiscs);

    HRESULT StartElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName,
                         const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes) override;
    HRESULT EndElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName) override;
    HRESULT Characters(const std::wstring& text) override;

    // After a parse that stopped: deletes the items made and not attached to the catalogue.
    void Discard();

protected:
    void OnISStart(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes);
    void OnISPDStart(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes);
    void OnAttrStart(const std::shared_ptr<DORAVOD::CSAXAttributesI>& attributes);
    void AttachDeferredISs();
    void OnAttrEnd();

private:
    void _OnISEnd();
    // The category list with the file's ids replaced by the catalogue's (ids the file does
    // not map are left out); false when the file gave its categories no ids: the list is
    // then not imported.
    bool MapCategories(std::vector<std::uint8_t>& bytes);
    // The value of m_attrName, stored straight into the first group of the item being read
    // that takes the name, without marking the item at each value (it is new, held here
    // until its end, and marked once there); false when no group takes it.
    bool StoreNullValue();
    bool StoreValueBytes(const std::uint8_t* data, std::uint32_t size);
    // Deletes an item made by the import (logged as dropped).
    void DropIS(const CVQISImplExPtr& item, const std::wstring& reason);

    DORAVOD::CSAXXMLReaderI& m_reader;
    CVQCatModuleISPtr m_module;
    CVQCatEventsISScanCol m_scanEvents;
    std::shared_ptr<SCatalogXMLImportState> m_state;
    ULONGLONG m_targetId = 0;
    CImportIDMap& m_ids; // file id -> catalogue id, the state's

    CVQISImplExPtr m_current;
    ULONGLONG m_currentOldId = 0;
    ULONGLONG m_currentParentId = 0; // the catalogue's id of its parent
    bool m_currentValuesStored = false; // a value of it changed since it was made
    std::wstring m_attrName;
    std::wstring m_text; // an attribute's text while its element starts
    std::string m_digits; // base64 digits of the attribute being read
    bool m_collecting = false;
    std::vector<std::uint8_t> m_bytes; // reused for every attribute value
    std::wstring m_lastDriverCode; // the code of the last driver attached, and that driver
    CVQISPDPtr m_lastDriver;
    // The items that wait to be attached below the target root, by id (the module's cache
    // keeps every item held elsewhere, and a large file has thousands of them); attached at
    // the end of "is_data", they stay listed for Discard.
    std::vector<ULONGLONG> m_deferred;
};
