/*
 * Keeps the list of running UI operations and lends the frame's status bar to one of them at a
 * time. BeginOperation gives an operation its context and records it, FindOperation looks it up by
 * id, and EndOperation drops it and takes the panes away if it owned them. The owner tag of the
 * latest operation is what BreakOperations fires.
 */
#include "app/shell/engine/CUIOperationsManager.h"

#include "app/shell/engine/CProgressPanesHostI.h"
#include "app/shell/engine/CUIOperationImpl.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "services/commands/breakers/CVQWndBreaker.h"
#include "uifw/widgets/uicontext/CStatusTextPaneImpl.h"
#include "uifw/widgets/uicontext/CVQProgressUIMFCImpl.h"
#include "uifw/widgets/uicontext/CVQUICntxWndImpl.h"

#include <algorithm>

namespace VQAppCore {

CUIOperationsManager::CUIOperationsManager(std::function<CVQUICntxPtr()> contextWindow, CProgressPanesHostI* host)
    : m_contextWindow(std::move(contextWindow)), m_host(host)
{
}

HRESULT CUIOperationsManager::BeginOperation(const std::wstring& text, std::uint32_t ownerTag, std::uint64_t& id)
{
    try {
        const std::uint64_t newId = m_idGen.NextID();
        CVQUICntxPtr context;
        // Only an operation begun while the list is empty gets the panes. If 1 and 2 run and 1
        // ends, the panes go, and an operation 3 begun while 2 still runs gets a plain window
        // context.
        const bool bindStatusBar = m_entries.empty();
        if (bindStatusBar) {
            VQVerify(CloneUICntx(m_contextWindow ? m_contextWindow() : nullptr, context));
            auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(context);
            VQVerifyNotNull(settable);
            AttachProgressUI(settable, ownerTag);
        } else {
            context = std::make_shared<CVQUICntxWndImpl>();
        }
        if (CVQStatusTextPtr status = context->GetStatusText())
            status->SetText(text);

        SEntry entry;
        entry.operation = std::make_shared<CUIOperationImpl>(newId, text, context);
        entry.ownsStatusBar = bindStatusBar;
        m_entries.push_back(std::move(entry));
        m_ownerTag = ownerTag;
        // The id is written only on success; after a failure the caller's variable is unchanged.
        id = newId;
        return S_OK;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

bool CUIOperationsManager::FindOperation(std::uint64_t id, CUIOperationPtr& operation) const
{
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [id](const SEntry& entry) { return entry.operation->GetId() == id; });
    if (found == m_entries.end())
        return false;
    operation = found->operation;
    return true;
}

HRESULT CUIOperationsManager::EndOperation(std::uint64_t id)
{
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [id](const SEntry& entry) { return entry.operation->GetId() == id; });
    if (found != m_entries.end()) {
        // Read before the erase, which invalidates the iterator.
        const bool ownedStatusBar = found->ownsStatusBar;
        m_entries.erase(found);
        if (ownedStatusBar && m_host)
            m_host->RemoveProgressPanes();
    }
    if (m_entries.empty())
        m_ownerTag = 0;
    // An unknown id also gives S_OK, so ending an operation twice is harmless.
    return S_OK;
}

void CUIOperationsManager::BreakOperations()
{
    // Fires once, with the last begun operation's tag, not once per entry.
    if (!m_entries.empty())
        FireCntxOpBroken(m_ownerTag);
}

void CUIOperationsManager::AttachProgressUI(const CVQUICntxExPtr& context, std::uint32_t ownerTag)
{
    VQVerifyNotNull(context);
    VQVerifyPtr(m_host);
    SProgressPanes panes;
    VQVerify(m_host->AddProgressPanes(panes));
    if (!panes.progressBar || !panes.statusBar) {
        // The frame has already added its panes, so they are removed before the check below fails
        // the call.
        m_host->RemoveProgressPanes();
        VQVerify(false);
    }

    if (CVQProgressIndPtr progress = context->GetProgressInd())
        progress->SetListener(std::make_shared<RKUIMFC::CVQProgressUIMFCImpl>(panes.progressBar, nullptr));
    context->SetStatusText(std::make_shared<CStatusTextPaneImpl>(panes.statusBar, panes.textPane));
    context->SetBreaker(std::make_shared<CVQWndBreaker>(ownerTag));
}

} // namespace VQAppCore
