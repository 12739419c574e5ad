/*
 * Hands the starting selection to the tree when the dialog first shows and, once the edits are
 * committed, has GetChanges refill m_added and m_removed, whose objects stay the same.
 */
#include "dialogs/categories/CVQDlgISCtgSelBase.h"

#include "dialogs/categories/CVQISCategoriesCtrl.h"

CVQDlgISCtgSelBase::CVQDlgISCtgSelBase(SCtgDialogEnv env, std::shared_ptr<const CtgSelectionMap> initial,
                                       QWidget* parent)
    : CVQDlgISCtgBase(std::move(env), true, parent), m_initial(std::move(initial))
{
}

void CVQDlgISCtgSelBase::LoadSelection()
{
    GetControl().SetSelectionValues(m_initial ? m_initial : std::make_shared<const CtgSelectionMap>());
}

void CVQDlgISCtgSelBase::OnCommitted()
{
    GetControl().GetChanges(*m_added, *m_removed);
}
