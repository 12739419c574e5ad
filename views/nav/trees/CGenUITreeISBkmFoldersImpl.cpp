/*
 * Builds the bookmark folders' tree on the generic item tree: the base reads and sorts the items,
 * while this code supplies the root, the nodes found by key and the context menu. A new model has
 * no root node until LoadBkmRoot has run. The base's menu handler is left empty, because
 * ShowContextMenu is overridden here and builds its commands from the clicked folder.
 */
#include "views/nav/trees/CGenUITreeISBkmFoldersImpl.h"

#include "app/commands/CVQCmdSetBuilderISBkmImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "core/errors/VQError.h"
#include "model/helpers/ISColHelpers.h"
#include "uifw/commands/CAppCommandsInfoCompImpl.h"
#include "uifw/commands/VQCommandMenu.h"
#include "uifw/menus/CCommandBarsI.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "views/nav/trees/CGenUITreeItemISImpl.h"

#include <utility>

namespace QBUI {

std::shared_ptr<CGenUITreeISBkmFoldersImpl>
CGenUITreeISBkmFoldersImpl::Create(CVQCatModuleISPtr source, std::shared_ptr<VQBkmFolders::CCatModuleI> bookmarks,
                                   std::weak_ptr<CVQAppModelCatalogImpl> catalogModel, CCommandBarsI* commandBars)
{
    // The constructor is private, out of reach of make_shared, hence the plain new.
    return std::shared_ptr<CGenUITreeISBkmFoldersImpl>(new CGenUITreeISBkmFoldersImpl(
        std::move(source), std::move(bookmarks), std::move(catalogModel), commandBars));
}

CGenUITreeISBkmFoldersImpl::CGenUITreeISBkmFoldersImpl(CVQCatModuleISPtr source,
                                                       std::shared_ptr<VQBkmFolders::CCatModuleI> bookmarks,
                                                       std::weak_ptr<CVQAppModelCatalogImpl> catalogModel,
                                                       CCommandBarsI* commandBars)
    : CGenUITreeISImpl(std::move(source), {}, nullptr), m_bookmarks(std::move(bookmarks)),
      m_catalogModel(std::move(catalogModel)), m_commandBars(commandBars)
{
}

void CGenUITreeISBkmFoldersImpl::LoadBkmRoot()
{
    VQVerifyNotNull(m_bookmarks);
    CVQISPtr root;
    ThrowIfFailed(m_bookmarks->GetRootFolder(root));
    VQVerifyNotNull(root);
    // weak_from_this works only once a shared_ptr owns the model. A root made in the constructor
    // would hold an empty pointer and fail at its first read through the model.
    m_root = std::make_shared<CGenUITreeItemISBkmFoldersImpl>(weak_from_this(), root->GetID());
}

// GetItem comes here for a folder fetched again by its key: the node gets the null filter, as the
// root does, and not the base's m_filter.
CGenUITreeItemPtr CGenUITreeISBkmFoldersImpl::MakeFoundItem(ULONGLONG id)
{
    return std::make_shared<CGenUITreeItemISBkmFoldersImpl>(weak_from_this(), id);
}

void CGenUITreeISBkmFoldersImpl::ShowContextMenu(const CGenUITreeItemPtr& item, void*, SPoint screenPoint)
{
    RunUserActionGuarded(L"CGenUITreeISBkmFoldersImpl::ShowContextMenu", [&] {
        const CVQISPtr folder = ItemOfNode(item);
        const CVQISColExPtr items = CreateISColEx(folder);
        // The lock keeps the catalogue model alive while the menu is open, since info is given the
        // address of its commands.
        const auto catalogModel = m_catalogModel.lock();
        if (!catalogModel || !m_commandBars)
            return;
        // Show and New Folder act on the list folder: the folder whose menu this is.
        if (const auto view = FindAppModel<CVQAppModelISViewImpl>())
            view->SetListFolderID(folder->GetID());
        RKUIMFC::CAppCommandsInfoCompImpl info(&catalogModel->GetBookmarkCommandsInfo());
        CVQCmdSetBuilderISBkmImpl builder(items);
        RKUIMFC::CAppCommandSet set;
        // A false answer here or from FillCommandMenu ends the action without a popup.
        if (!builder.BuildCommandSet(info, set))
            return;
        CMenuDesc menu;
        if (RKUIMFC::FillCommandMenu(*m_commandBars, set, menu))
            m_commandBars->TrackPopupMenu(menu, screenPoint, TPM_RIGHTBUTTON);
    });
}

} // namespace QBUI
