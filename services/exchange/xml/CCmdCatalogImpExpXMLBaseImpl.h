#pragma once
// The common part of the catalogue XML export and import commands: the catalogue and the
// file they work on, set by their creator before Execute. They report no progress and ask
// nothing; Execute is true when the operation succeeded (its error text is left in
// CVQErrorGlobal for the caller to show).

#include "catalog/catalog/CVQCatalog.h"
#include "core/uicontext/CVQCommandI.h"

#include <string>

class CCmdCatalogImpExpXMLBaseImpl : public CVQCommandI,
                                     public std::enable_shared_from_this<CCmdCatalogImpExpXMLBaseImpl> {
public:
    // Answers only IID_CVQCommandI.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void SetCatalog(CVQCatalogPtr catalog) { m_catalog = std::move(catalog); }
    void SetPath(std::wstring path) { m_path = std::move(path); }
    const CVQCatalogPtr& GetCatalog() const { return m_catalog; }
    const std::wstring& GetPath() const { return m_path; }

protected:
    CVQCatalogPtr m_catalog;
    std::wstring m_path;
};
