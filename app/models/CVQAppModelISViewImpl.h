#pragma once
// The item-view model: what the item views share. The current item (the one the user went
// to), the focused item and the selection of the active item list, the item object of the
// selection, and the folder ids that commands keep between calls. Observers get 5002 on a new
// current item, 5005 on a new selection and 5007 on a new current item collection; anything
// may connect to the model's signals. After each selection change the model posts the
// selection message through the GUI executor; the view controller turns a burst of them into
// one selection event. GUI thread only.

#include "app/events/CEngineEvtCatalogHandlerBase.h"
#include "app/events/CISViewEvtHandlerBase.h"
#include "app/models/CVQAppModelBaseImpl.h"
#include "model/item/CVQISI.h"
#include "model/item/SISKey.h"
#include "uifw/executor/CGuiExecutorI.h"

#include <boost/signals2/connection.hpp>

#include <functional>
#include <memory>

class CVQMVCMsgISChangedImpl;
class CVQMVCMsgISDeletedImpl;

// {F626FE00-D120-4337-B0FA-9E860B30530E}
inline constexpr GUID GUID_AppModelISView =
    qbwin::MakeGuid(0xF626FE00, 0xD120, 0x4337, {0xB0, 0xFA, 0x9E, 0x86, 0x0B, 0x30, 0x53, 0x0E});

class CVQAppModelISViewImpl : public CVQAppModelBaseImpl,
                              public VQAppCore::CEngineEvtCatalogHandlerBase,
                              public VQAppCore::CISViewEvtHandlerBase {
public:
    // A selection of more keys than this is always taken as a change.
    static constexpr std::size_t kMaxComparedSelection = 10;

    // The executor through which the selection message is posted; none: nothing is posted.
    explicit CVQAppModelISViewImpl(CGuiExecutorPtr executor = nullptr);
    ~CVQAppModelISViewImpl() override;

    GUID GetTypeGUID() const override { return GUID_AppModelISView; }
    // 5004 fires the items-changed signal; 5006 first forgets the deleted items, then fires
    // the items-deleted signal; then the observers are told.
    void Notify(int hint, RKMVC::CMessageI* message) override;

    // The main window's selection message, posted after every selection change; the shell
    // sets it once the window exists (empty: nothing is posted).
    void SetSelectionMessage(CGuiExecutorI::Task message);

    // Nothing when the item is current already; else it becomes current, the observers get
    // 5002 with the value and the current-item signal fires. The internal error when the item
    // has no id.
    void SetCurrentIS(const CVQISPtr& item, LONG value, int hint);
    // E_FAIL when there is no current item; else the read's result.
    HRESULT LoadCurrentIS(CVQISPtr& item) const;
    const SISKey& GetCurrentISRef() const { return m_current; }

    // False when nothing is selected. Copies what is asked for (the focused key only when
    // set) and answers whether it copied anything.
    bool GetSelection(SISKey* focused, SISKeyArray* keys) const;
    // True (and nothing done) when the selection equals the stored one; see the equality rule
    // of kMaxComparedSelection.
    bool SetSelection(const SISKey& focused, const SISKeyArray& keys, int hint);

    // The getters answer false for 0.
    bool GetListFolderID(ULONGLONG& id) const;
    void SetListFolderID(ULONGLONG id) { m_listFolderId = id; }
    bool GetRememberedTargetID(ULONGLONG& id) const;
    void SetRememberedTargetID(ULONGLONG id) { m_rememberedTargetId = id; }

    // The item object of the focused (else the first selected) item; false when none.
    bool GetSelectionIS(CVQISPtr& item) const;
    void SetSelectionIS(CVQISPtr item) { m_selectionIS = std::move(item); }
    void ResetSelectionCache() { m_selectionIS.reset(); }

    using CSlot = std::function<void()>;
    using CChangedSlot = std::function<void(const CVQMVCMsgISChangedImpl&)>;
    using CDeletedSlot = std::function<void(const CVQMVCMsgISDeletedImpl&)>;
    boost::signals2::connection ConnectCurrentISChanged(const CSlot& slot);
    boost::signals2::connection ConnectSelectionChanged(const CSlot& slot);
    boost::signals2::connection ConnectISChanged(const CChangedSlot& slot);
    boost::signals2::connection ConnectCurrentISColChanged(const CSlot& slot);
    boost::signals2::connection ConnectISDeleted(const CDeletedSlot& slot);

    // The items of the old catalogue are forgotten: current item, selection, its item and
    // the folder ids (no message is sent).
    bool OnCatalogClosed(const VQAppCore::CEvtCatCloseCatalog& event, CVQCmdCallbackI* callback) override;
    // 5007 with hint 0, then the current-collection signal.
    bool OnCurrentISColChanged(const VQAppCore::CEvtISViewCurrentISColChanged& event,
                               CVQCmdCallbackI* callback) override;

protected:
    std::shared_ptr<void> GetTypedSelf() override { return SelfAs<CVQAppModelISViewImpl>(); }

private:
    struct SSignals;

    bool IsSameSelection(const SISKey& focused, const SISKeyArray& keys) const;
    void ReloadSelectionIS();
    void ForgetDeleted(const SISKeyArray& deleted);

    SISKey m_current;
    SISKey m_focused;
    SISKeyArray m_selection;
    ULONGLONG m_listFolderId = 0;
    ULONGLONG m_rememberedTargetId = 0;
    CVQISPtr m_selectionIS;
    std::unique_ptr<SSignals> m_signals;
    CGuiExecutorPtr m_executor;
    CGuiExecutorI::Task m_selectionMessage;
};
