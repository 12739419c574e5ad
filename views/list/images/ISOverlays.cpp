/*
 * Builds and binds the new manager in a local variable and moves it into the holder as the last
 * step, so that the holder keeps its old manager when a step throws. The tree overload passes the
 * tree's overlay image list to the other one.
 */
#include "views/list/images/ISOverlays.h"

#include "app/models/VQAppModels.h"
#include "views/list/images/CISOverlayProviderItemNotesImpl.h"

namespace QBUI {

void CreateISOverlayManager(CIndexedImageList& images, CISOverlayManagerPtr& holder)
{
    auto manager = std::make_unique<CISOverlayManager>();
    manager->AddProvider(
        std::make_shared<CISOverlayProviderItemNotesImpl>(FindAppModel<CVQAppModelItemNotesImpl>()));
    manager->BindImageList(images);
    holder = std::move(manager);
}

void CreateISOverlayManager(CGenTreeCtrlOverlaysI& tree, CISOverlayManagerPtr& holder)
{
    CreateISOverlayManager(tree.GetOverlayImageList(), holder);
}

} // namespace QBUI
