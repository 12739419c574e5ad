#include "catalog/repair/CCmdRepairCatalogImpl.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/repair/CatalogRepair.h"
#include "core/log/CRKLog.h"
#include "core/uicontext/CVQSharedProgressContainerI.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"

#include <limits>

CCmdRepairCatalogImpl::CCmdRepairCatalogImpl(std::shared_ptr<CVQCatalog> catalog) : m_catalog(std::move(catalog))
{
    VQVerifyNotNull(m_catalog);
}

bool CCmdRepairCatalogImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != IID_CVQCommandI)
        return false;
    out = std::static_pointer_cast<CVQCommandI>(shared_from_this());
    return true;
}

bool CCmdRepairCatalogImpl::Execute(const CVQUICntxPtr& uiContext)
{
    try {
        m_uiContext = uiContext;
        const auto modules = CollectRepairModules(*m_catalog, true);
        if (modules.empty())
            return true;

        // Stages end at the running sums of the modules' step counts.
        std::vector<LONG> bounds;
        LONGLONG total = 0;
        for (const auto& module : modules) {
            DWORD count = 0;
            ThrowIfFailed(module->GetRepairStepCount(m_catalog, count));
            total += std::max<DWORD>(count, 1);
            VQVerify(total <= std::numeric_limits<LONG>::max());
            bounds.push_back(static_cast<LONG>(total));
        }
        CVQProgressIndPtr top = uiContext ? uiContext->GetProgressInd() : nullptr;
        auto container = std::dynamic_pointer_cast<CVQSharedProgressContainerI>(top);
        if (container)
            container->Split(static_cast<UINT>(modules.size()), 0, static_cast<LONG>(total), bounds.data());

        bool allRepaired = true;
        for (std::size_t i = 0; i < modules.size(); ++i) {
            auto stage = std::make_shared<CVQUICntxBaseImpl>();
            if (uiContext) {
                stage->SetBreaker(uiContext->GetBreaker());
                stage->SetStatusText(uiContext->GetStatusText());
                stage->SetQuestioner(uiContext->GetQuestioner());
            }
            if (container)
                if (CVQProgressIndPtr child = container->GetChild(i))
                    stage->SetProgressInd(child);
            try {
                if (FAILED(modules[i]->Repair(m_catalog, stage)))
                    allRepaired = false;
            } catch (const CVQError& e) {
                CRKLog::Instance().LogVQError(L"CCmdRepairCatalogImpl::Execute", e);
                allRepaired = false;
            }
        }
        // Saves are held while the file's own pages stay damaged: no module mends those.
        std::wstring said;
        if (allRepaired && m_catalog->QuickCheckFile(said) == S_OK)
            m_catalog->HoldSaves(false);
        return allRepaired;
    } catch (const CVQError& e) {
        CRKLog::Instance().LogVQError(L"CCmdRepairCatalogImpl::Execute", e);
        return false;
    }
}
