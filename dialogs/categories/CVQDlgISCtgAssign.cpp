/*
 * Lets the user change the categories of a set of items. The builder works out a selection map
 * from the items, and the base dialog and its control take that map as starting point and display.
 * The changes made there go back to the builder through the step that GetAssignStep returns.
 */
#include "dialogs/categories/CVQDlgISCtgAssign.h"

#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CUICntxWaitGuard.h"
#include "dialogs/categories/CVQISCtgSelInfoBuilder.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"
#include "dialogs/categories/CVQISCategoriesCtrl.h"

#include <QCheckBox>

#include <optional>

CVQDlgISCtgAssign::CVQDlgISCtgAssign(SCtgDialogEnv env, std::shared_ptr<const CVQISCol> items, QWidget* parent)
    : CVQDlgISCtgSelBase(std::move(env), nullptr, parent),
      m_items(std::move(items)),
      m_builder(std::make_shared<CVQISCtgSelInfoBuilder>(m_items))
{
}

CVQDlgISCtgAssign::~CVQDlgISCtgAssign() = default;

void CVQDlgISCtgAssign::OnInitDialog()
{
    CVQDlgISCtgSelBase::OnInitDialog();
    m_builder->SetProcessNested(GetProcessNested());
}

void CVQDlgISCtgAssign::LoadSelection()
{
    std::shared_ptr<const CtgSelectionMap> built;
    {
        // Optional because the guard needs a UI context; the inner scope ends the wait before the
        // control is filled.
        std::optional<CUICntxWaitGuard> wait;
        if (Env().uiCntx)
            wait.emplace(Env().uiCntx);
        built = m_builder->Build();
    }
    SetInitialSelection(built);
    GetControl().SetSelectionValues(built);
}

void CVQDlgISCtgAssign::RebuildSelection(bool nested)
{
    const bool before = m_builder->GetProcessNested();
    // A slot shared with the worker: it stays null unless Build delivers a map, which the check
    // below relies on.
    auto built = std::make_shared<std::shared_ptr<CtgSelectionMap>>();
    // The worker reads the items only; the map it answers is shown here, on the GUI thread.
    const HRESULT hr = RunWithWaitDialog(
        LoadResStringOrThrow(kIdsWaitRebuild),
        [builder = m_builder, nested, built] {
            builder->SetProcessNested(nested);
            *built = builder->Build();
            return S_OK;
        },
        this);
    if (FAILED(hr) || !*built) {
        // The selection and the option stay as they were: OK then changes what they showed.
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"CVQDlgISCtgAssign::RebuildSelection: the selection could not be worked out");
        // The worker may already have switched the builder, so builder, check box and dialog all
        // return to the earlier value.
        m_builder->SetProcessNested(before);
        NestedBox()->setChecked(before);
        SetProcessNested(before);
        return;
    }
    SetProcessNested(nested);
    SetInitialSelection(*built);
    // Cleared first so that nothing from the former map remains under the new one.
    GetControl().ClearSelectionValues();
    GetControl().SetSelectionValues(*built);
}

std::function<HRESULT()> CVQDlgISCtgAssign::GetAssignStep() const
{
    // The step shares ownership of the builder and does not capture the dialog. The added and
    // removed categories are fetched now, not when the step runs.
    return [builder = m_builder, added = GetAddedCategories(), removed = GetRemovedCategories()] {
        builder->AssignChanges(*added, *removed);
        return S_OK;
    };
}
