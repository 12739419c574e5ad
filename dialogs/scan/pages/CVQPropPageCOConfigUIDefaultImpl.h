#pragma once
// The configuration page of a core object: a property grid of option rows over the
// profile's default list, grouped by the rows' categories in the order of their first rows.
// The rows are made once, when the page is first shown; confirming applies every row (a row
// whose value did not change writes nothing). The default page shows the rows of its one
// object; the preview page those of every registered preview creator.

#include "dialogs/scan/optionrows/CPropItemBaseImpl.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileBase.h"

#include <string>

namespace QBUI {

class CVQPropPageCOConfigUIDefaultImpl : public CVQCOConfigUIBaseImpl {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11147;

    CVQPropPageCOConfigUIDefaultImpl(const std::wstring& displayName, std::shared_ptr<VQScan::CProfile> profile,
                                     CVQPropPageScanProfileContextPtr context);

    bool OnApply() override;
    QBUI::CPropertyGridWnd* GetGrid() const { return m_grid; }
    const CPropItemArray& GetRows() const { return m_rows; }

protected:
    void OnInitPage() override;
    // The rows of the page for the space (empty: the default list).
    virtual void BuildRows(const std::wstring& spaceName, CPropItemArray& rows) = 0;
    // The rows built again and shown in the grid, whose content they replace (once it exists).
    void RebuildRows();

private:
    void FillGrid();

    QBUI::CPropertyGridWnd* m_grid = nullptr;
    CPropItemArray m_rows;
};

class CVQPropPageCOConfigUIDefaultCOImpl : public CVQPropPageCOConfigUIDefaultImpl {
    Q_OBJECT
public:
    CVQPropPageCOConfigUIDefaultCOImpl(const std::wstring& displayName, std::wstring objectName,
                                       std::shared_ptr<VQScan::CProfile> profile, CVQPropPageScanProfileContextPtr context);

protected:
    void BuildRows(const std::wstring& spaceName, CPropItemArray& rows) override;

private:
    std::wstring m_objectName;
};

// The page of the preview service: one group of rows per registered preview creator, in the
// order the creators were registered.
class CVQPropPageCOConfigUIISPreviewImpl : public CVQPropPageCOConfigUIDefaultImpl {
    Q_OBJECT
public:
    using CVQPropPageCOConfigUIDefaultImpl::CVQPropPageCOConfigUIDefaultImpl;

protected:
    void BuildRows(const std::wstring& spaceName, CPropItemArray& rows) override;
};

} // namespace QBUI
