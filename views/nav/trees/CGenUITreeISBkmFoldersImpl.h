#pragma once
// The bookmark folders of the open catalogue as a generic tree model: the root of the
// bookmark folders with every child below it, and a context menu of the bookmark-folder
// commands shown through the main window's command bars (the folder becomes the item-view
// model's list folder first, which Show and New Folder act on).

#include "views/nav/trees/CGenUITreeISImpl.h"

#include "catalog/bookmarks/CCatModuleI.h"

#include <memory>

class CCommandBarsI;
class CVQAppModelCatalogImpl;

namespace QBUI {

class CGenUITreeISBkmFoldersImpl : public CGenUITreeISImpl {
public:
    // catalogModel gives the bookmark commands (held weakly); commandBars shows the menu
    // and must outlive the model; either may be empty: then no menu is shown.
    static std::shared_ptr<CGenUITreeISBkmFoldersImpl> Create(CVQCatModuleISPtr source,
                                                              std::shared_ptr<VQBkmFolders::CCatModuleI> bookmarks,
                                                              std::weak_ptr<CVQAppModelCatalogImpl> catalogModel,
                                                              CCommandBarsI* commandBars);

    // The root node: the root bookmark folder. The module's failure throws CVQError with
    // its code and the last error's text. Call once, before the tree is shown.
    void LoadBkmRoot();

    void ShowContextMenu(const CGenUITreeItemPtr& item, void* owner, SPoint screenPoint) override;

protected:
    CGenUITreeItemPtr MakeFoundItem(ULONGLONG id) override;

private:
    CGenUITreeISBkmFoldersImpl(CVQCatModuleISPtr source, std::shared_ptr<VQBkmFolders::CCatModuleI> bookmarks,
                               std::weak_ptr<CVQAppModelCatalogImpl> catalogModel, CCommandBarsI* commandBars);

    std::shared_ptr<VQBkmFolders::CCatModuleI> m_bookmarks;
    std::weak_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    CCommandBarsI* m_commandBars;
};

} // namespace QBUI
