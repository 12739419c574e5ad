#pragma once
// The list of the items a catalogue search found (view kind 3). It has no folder of its
// own: the search commands pick the view, run the search and hand it the found items'
// keys (ShowResults). The rows stay until the next results, the catalogue closing or the
// view closing; deleted items leave the list. Several result lists may be open side by
// side.

#include "app/shell/search/CSearchResultsViewI.h"
#include "views/list/lists/CAppViewISColListBaseImpl.h"

namespace QBUI {

class CAppViewISSearchResLImpl : public CAppViewISColListBaseImpl, public CSearchResultsViewI {
public:
    // {90172EE0-14EA-4D33-BF03-19AA3B54B26A}: the results list's own class.
    static constexpr GUID GetIID()
    {
        return qbwin::MakeGuid(0x90172EE0, 0x14EA, 0x4D33, {0xBF, 0x03, 0x19, 0xAA, 0x3B, 0x54, 0xB2, 0x6A});
    }
    static constexpr int kIconId = 145;
    static constexpr UINT kTitleId = 5151;
    // The bar's title: the row count.
    static constexpr UINT kCountTitleId = 5152;
    static constexpr int kDefaultColumnPreset = 4;

    CAppViewISSearchResLImpl(int viewId, SCatListViewEnv env);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    std::wstring GetTitle() override;
    // The displays take their columns from the first results list, or the default ones.
    void OnCreated() override;
    // Starts empty.
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>& catalog) override;

    // The keys become the rows (in the rows' sort order) and the first row is selected; an
    // error leaves the list as it was.
    void ShowResults(const SISKeyArray& keys) override;

protected:
    void UpdateViewBarCaption() override;
    void OnItemsChanged(const CVQMVCMsgISChangedImpl& message) override;
    // The rows left go to the navigation context while the list is the active view.
    void OnItemsDeleted(const CVQMVCMsgISDeletedImpl& message) override;
};

} // namespace QBUI
