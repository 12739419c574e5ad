/*
 * Shared behaviour of lists whose rows are handed to them as keys. A derived view calls CreateRows
 * before the base binding, then fills the rows through Rows(); deletions and Release shrink or
 * empty that same row object.
 */
#include "views/list/lists/CAppViewISColListBaseImpl.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "core/resources/VQResources.h"
#include "uifw/commands/CAppCommandsInfoImpl.h"
#include "views/list/images/CISImageListPixmaps.h"

namespace QBUI {

CAppViewISColListBaseImpl::CAppViewISColListBaseImpl(int viewId, int iconId, SCatListViewEnv env,
                                                     std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> commands)
    : CAppViewCatListBaseImpl(viewId, iconId, std::move(env)), m_commands(std::move(commands))
{
}

CAppViewISColListBaseImpl::~CAppViewISColListBaseImpl() = default;

void CAppViewISColListBaseImpl::CreateRows()
{
    m_rows = std::make_shared<CISListDataAccessISColImpl>(SISListDataEnv{CatalogModel(), Env().navigation, nullptr});
    // Each call makes a new row object, so the navigation setting has to be handed over again.
    m_rows->SetLeadsNavigation(LeadsNavigation());
}

void CAppViewISColListBaseImpl::Release()
{
    CAppViewCatListBaseImpl::Release();
    // The row object itself is kept, only emptied; it is null if the view was never bound.
    if (m_rows)
        m_rows->SetItems({});
}

bool CAppViewISColListBaseImpl::GetContextTarget(const SISKey&, std::shared_ptr<CVQISColEx>& items,
                                                 RKUIMFC::CAppCommandsInfoI*& extra,
                                                 std::shared_ptr<RKUIMFC::CContextCmdFilterI>& filter)
{
    // No item collection is given, which leaves the menu to the selected items. The commands go
    // out as a raw pointer that this view still owns, so it must not outlive the view.
    items.reset();
    filter.reset();
    extra = m_commands.get();
    return true;
}

void CAppViewISColListBaseImpl::OnItemsDeleted(const CVQMVCMsgISDeletedImpl& message)
{
    if (!m_rows)
        return;
    // The keys must leave the rows before the refresh, which would otherwise show the deleted
    // items again.
    m_rows->RemoveItems(message.GetISRefs());
    RefreshKeepFocus();
    UpdateInManager();
}

QPixmap CAppViewISColListBaseImpl::BarIcon() { return MakeImagePixmap(*LoadIconFromCommonRC(GetIcon(), 2), 32); }

} // namespace QBUI
