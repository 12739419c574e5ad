#pragma once
// The back-and-forward history of the item views: every item that becomes current in the
// item-view model is recorded (going back and then to another item drops the forward part),
// and back and forward make the recorded items current again. It also holds the current item
// collection, the ordered items that the detail views offer in their navigation list.
// Opening or closing a catalogue empties the history. GUI thread only.

#include "app/events/CEngineEvtCatalogHandlerBase.h"
#include "model/item/SISKey.h"
#include "uifw/mvc/CSimpleObserver.h"

#include <memory>
#include <vector>

class CVQAppModelISViewImpl;

namespace QBUI {

class CISViewNavigationContext : public RKMVC::CSimpleObserver, public VQAppCore::CEngineEvtCatalogHandlerBase {
public:
    // Observes the model (kept alive while the context lives) from now on.
    explicit CISViewNavigationContext(std::shared_ptr<CVQAppModelISViewImpl> model);
    ~CISViewNavigationContext() override;

    // 5002: the model's current item is recorded; other messages are ignored, and so are
    // the context's own changes.
    void Update(RKMVC::CSubjectI* subject, int hint, RKMVC::CMessageI* message) override;

    bool CanGoBack() const;
    bool CanGoForward() const;
    // Nothing at the first (last) entry. Else the index moves and its item becomes current;
    // an item that cannot be read throws CVQError with the read's code and the index stays
    // on its entry.
    void GoBack();
    void GoForward();

    // The items of the keys, ordered by their names without regard to case, become the
    // current item collection, and the collection-changed event is fired. A key whose item
    // cannot be read leaves the collection empty and fires nothing (false).
    bool SetISList(const SISKeyArray& keys);
    // The current item collection (not the history).
    const SISKeyArray& GetHistory() const { return m_collection; }

    // The recorded item ids, oldest first, and the position of the current one (-1: none).
    const std::vector<ULONGLONG>& GetRecordedIDs() const { return m_history; }
    int GetHistoryIndex() const { return m_index; }

    bool OnCatalogOpened(const VQAppCore::CEvtCatOpenCatalog& event, CVQCmdCallbackI* callback) override;
    bool OnCatalogClosed(const VQAppCore::CEvtCatCloseCatalog& event, CVQCmdCallbackI* callback) override;

private:
    void RecordCurrent();
    void ShowEntry();
    void ClearHistory();

    std::shared_ptr<CVQAppModelISViewImpl> m_model;
    int m_index = -1;
    std::vector<ULONGLONG> m_history;
    bool m_navigating = false;
    SISKeyArray m_collection;
};

} // namespace QBUI
