#pragma once
// The configuration page of the full-text index: which documents the document-filter reader
// reads, as a check box per file type of the installed document filters under the masks
// item, and the plain-text reader's options. The masks item shows "*.ext" of every ticked
// type; stored masks without a filter drop out, but nothing is written until a box changes.
// A right click on the masks offers ticking or clearing all types, and on a type all types of
// the same filter.

#include "dialogs/scan/pages/CVQPropPageCOConfigUIDefaultImpl.h"
#include "fulltext/extract/CIFilterRegistry.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QMenu;

namespace QBUI {

namespace COProps::FTIdx {

// The names in a masks text, split at every blank, "*", "." and ",".
std::set<std::wstring> SplitFileMasks(std::wstring_view masks);
// The masks item's value from its ticked children: "*.ext" of each, joined by ", ".
std::wstring JoinCheckedMasks(const CPropGridItem& masks);

// The masks of the document-filter reader (its option 1): a check-box group with one box per
// filter record, in list order.
class CPropItemIFilterFileMasksImpl : public CPropItemBaseImpl {
public:
    // The list must outlive the row.
    CPropItemIFilterFileMasksImpl(const SRowBuildContext& context, const std::vector<SIFilterInfo>& filters);

    CPropGridItemPtr CreateGridItem() override;
    // Writes the masks when a box changed.
    void Apply() override;

private:
    const std::vector<SIFilterInfo>& m_filters;
    CPropGridItemPtr m_item;
};

} // namespace COProps::FTIdx

class CVQPropPageCOConfigUIFTIndexImpl : public CVQPropPageCOConfigUIDefaultImpl {
    Q_OBJECT
public:
    static constexpr UINT kCmdCheckAll = 271;
    static constexpr UINT kCmdClearAll = 272;
    static constexpr UINT kCmdCheckFilter = 273;
    static constexpr UINT kCmdClearFilter = 274;

    // Fills the list of installed document filters; the program's reads "ifilters.dat"
    // (rebuilding it when it cannot be read).
    using FilterListLoader = std::function<void(std::vector<SIFilterInfo>&)>;

    CVQPropPageCOConfigUIFTIndexImpl(const std::wstring& displayName, std::shared_ptr<VQScan::CProfile> profile,
                                     CVQPropPageScanProfileContextPtr context, FilterListLoader loader = {});

    void ReloadFromProfile() override { RebuildRows(); }
    // The masks item of the grid; null before the page was shown.
    CPropGridItemPtr GetMasksItem() const;
    // Commands 271 to 274 on the grid's selected item.
    void RunCommand(UINT id);
    // The context menu for the item (null when the item has none); owned by the caller.
    QMenu* CreateContextMenu(const CPropGridItem& item);

protected:
    void OnInitPage() override;
    void BuildRows(const std::wstring& spaceName, CPropItemArray& rows) override;
    bool event(QEvent* event) override;

private:
    // The masks item that holds the box, or null.
    CPropGridItemPtr GroupOf(const CPropGridItem& item) const;
    void SetChecked(CPropGridItem& masks, const std::set<std::wstring>& names, bool checked);

    FilterListLoader m_loader;
    std::vector<SIFilterInfo> m_filters;
    std::shared_ptr<COProps::FTIdx::CPropItemIFilterFileMasksImpl> m_masksRow;
};

} // namespace QBUI
