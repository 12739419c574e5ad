/*
 * Runs a whole repair in a fixed order: the file's pages, then each repairing module, then a last
 * check of the file that decides whether saves are released. The step counts are gathered before
 * any module runs, because they divide the progress range into one stage per module. Each module
 * gets a context of its own, built from the caller's, so its progress and status text can be
 * redirected. SetPrgListeners has effect only when called before Execute, which reads both
 * listeners while setting up.
 */
#include "catalog/repair/CCmdRepairCatalogImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/repair/CatalogRepair.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/uicontext/CVQNonGUIProgressIndImpl.h"
#include "core/uicontext/CVQProgressUIBatchImpl.h"
#include "core/uicontext/CVQSharedProgressContainerI.h"
#include "core/uicontext/CVQStatusTextI.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"

#include <limits>

namespace {

// What a module says through its status text becomes its step's text, shown at once, and
// still reaches the context's own status text.
class CStepStatusText : public CVQStatusTextI {
public:
    CStepStatusText(CVQProgressIndPtr step, std::shared_ptr<CVQProgressUIBatchImpl> listener, CVQStatusTextPtr inner)
        : m_step(std::move(step)), m_listener(std::move(listener)), m_inner(std::move(inner))
    {
    }
    void SetText(const std::wstring& text) override
    {
        m_step->SetText(text);
        // The listener reports in batches, so without the flush a new text could wait for a later
        // change of the step.
        m_listener->Flush(m_step);
        // Null when the caller gave no context or its context has no status text.
        if (m_inner)
            m_inner->SetText(text);
    }
    std::wstring GetText() override { return m_step->GetText(); }

private:
    CVQProgressIndPtr m_step;
    std::shared_ptr<CVQProgressUIBatchImpl> m_listener;
    CVQStatusTextPtr m_inner;
};

} // namespace

// Returns nothing because a failure here does not end the repair: Execute goes on to the modules
// and learns the state of the pages from its closing check.
void CCmdRepairCatalogImpl::MendFilePages(const CVQUICntxPtr& uiContext)
{
    std::vector<std::wstring> damaged;
    std::wstring kept;
    const HRESULT hr = m_catalog->MendFilePages(damaged, kept);
    // S_FALSE leaves neither a log entry nor a status text.
    if (hr == S_FALSE)
        return;
    // The error is copied first, so the log and the status text report the same one.
    if (FAILED(hr)) {
        // The file stays as it was, and its saves held: the modules still mend what they can.
        const CVQError error = CVQErrorGlobal::Snapshot();
        CRKLog::Instance().LogVQError(L"CCmdRepairCatalogImpl::MendFilePages", error);
        if (CVQStatusTextPtr status = uiContext ? uiContext->GetStatusText() : nullptr)
            status->SetText(error.GetDescription());
        return;
    }
    std::wstring said = L"The damaged file was mended.";
    if (!damaged.empty()) {
        std::wstring lost;
        // Joins the names with commas: "A" and "B" become "A, B", with no separator before the
        // first.
        for (const std::wstring& part : damaged)
            lost += (lost.empty() ? L"" : L", ") + part;
        said += L" Not everything could be read of: " + lost + L".";
    }
    if (!kept.empty())
        said += L" The damaged file was kept as " + kept + L".";
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_WARNING, said);
    if (CVQStatusTextPtr status = uiContext ? uiContext->GetStatusText() : nullptr)
        status->SetText(said);
}

CCmdRepairCatalogImpl::CCmdRepairCatalogImpl(std::shared_ptr<CVQCatalog> catalog) : m_catalog(std::move(catalog))
{
    VQVerifyNotNull(m_catalog);
}

// Each cast goes to the exact interface before the type is lost in the void pointer, since the two
// bases lie at different addresses in the object. shared_from_this needs the command to be owned
// by a shared_ptr already. An unknown iid leaves out empty.
bool CCmdRepairCatalogImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid == IID_CVQCommandI)
        out = std::static_pointer_cast<CVQCommandI>(shared_from_this());
    else if (iid == IID_CVQDoublePrgOperationI)
        out = std::static_pointer_cast<CVQDoublePrgOperationI>(shared_from_this());
    return out != nullptr;
}

void CCmdRepairCatalogImpl::SetPrgListeners(const CVQProgressUIPtr& first, const CVQProgressUIPtr& second)
{
    m_first = first;
    m_second = second;
}

// A CVQError outside a module's own Repair, such as a failed step count, ends the whole run with
// false. One thrown by Repair costs only that module's success.
bool CCmdRepairCatalogImpl::Execute(const CVQUICntxPtr& uiContext)
{
    try {
        m_uiContext = uiContext;
        // The file's own pages first: the modules read what they mend from them.
        MendFilePages(uiContext);
        const auto modules = CollectRepairModules(*m_catalog, true);

        // Stages end at the running sums of the modules' step counts.
        std::vector<LONG> bounds;
        LONGLONG total = 0;
        for (const auto& module : modules) {
            DWORD count = 0;
            ThrowIfFailed(module->GetRepairStepCount(m_catalog, count));
            // A module that counts no steps still gets a stage one unit wide, so the bounds keep
            // rising. Counts of 5, 0 and 10 give the bounds 5, 6 and 16, and a total of 16.
            total += std::max<DWORD>(count, 1);
            // The sum is kept in 64 bits and checked before the cast, so a large total cannot wrap
            // into a negative bound.
            VQVerify(total <= std::numeric_limits<LONG>::max());
            bounds.push_back(static_cast<LONG>(total));
        }
        CVQProgressIndPtr top;
        std::shared_ptr<CVQProgressUIBatchImpl> stepListener;
        // One listener is enough to leave the context's indicator out. With only the second, the
        // steps get no listener and the modules keep the context's status text.
        if (m_first || m_second) {
            top = std::make_shared<CVQNonGUIProgressIndImpl>();
            if (m_second)
                top->SetListener(std::make_shared<CVQProgressUIBatchImpl>(m_second));
            if (m_first)
                stepListener = std::make_shared<CVQProgressUIBatchImpl>(m_first);
        } else if (uiContext) {
            top = uiContext->GetProgressInd();
        }
        // Null when there is no indicator or it cannot be split; the modules then run without
        // progress.
        auto container = std::dynamic_pointer_cast<CVQSharedProgressContainerI>(top);
        if (container && !modules.empty())
            container->Split(static_cast<UINT>(modules.size()), 0, static_cast<LONG>(total), bounds.data());

        bool allRepaired = true;
        for (std::size_t i = 0; i < modules.size(); ++i) {
            // A fresh context for each module, so the changes below never reach the caller's.
            auto stage = std::make_shared<CVQUICntxBaseImpl>();
            if (uiContext) {
                stage->SetBreaker(uiContext->GetBreaker());
                stage->SetStatusText(uiContext->GetStatusText());
                stage->SetQuestioner(uiContext->GetQuestioner());
            }
            const CVQProgressIndPtr step = container ? container->GetChild(i) : nullptr;
            if (step) {
                stage->SetProgressInd(step);
                if (stepListener) {
                    step->SetListener(stepListener);
                    // Wraps the status text copied from the context above, so that copy must come
                    // first.
                    stage->SetStatusText(std::make_shared<CStepStatusText>(step, stepListener, stage->GetStatusText()));
                }
            }
            try {
                // Success codes other than S_OK, S_FALSE among them, count as repaired.
                if (FAILED(modules[i]->Repair(m_catalog, stage)))
                    allRepaired = false;
            } catch (const CVQError& e) {
                CRKLog::Instance().LogVQError(L"CCmdRepairCatalogImpl::Execute", e);
                allRepaired = false;
            }
            // The module's share is done, however far it counted.
            if (step) {
                LONG lower = 0, upper = 0;
                step->GetRange(lower, upper);
                // The position is only ever moved forward, also after a module that failed part
                // way.
                if (step->GetPos() < upper)
                    step->SetPos(upper);
            }
        }
        // Saves are held, and the repair failed, while the file's own pages stay damaged.
        std::wstring said;
        // Asked after the modules, whose repairs may have written to the file since its pages were
        // mended. Only the result is used, not the text.
        const bool sound = m_catalog->QuickCheckFile(said) == S_OK;
        // In every other case the hold is left as it stands, so a failed repair never releases
        // saves.
        if (allRepaired && sound)
            m_catalog->HoldSaves(false);
        return allRepaired && sound;
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"CCmdRepairCatalogImpl::Execute", e);
        return false;
    }
}
