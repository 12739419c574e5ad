/*
 * Shows two subtrees in one control, the catalogue's folders and the bookmark folders, and keeps
 * them in step with the item-view model. Initialise builds both models and gives them to the tree.
 * From then on a new selection runs through OnTreeSelChanged, which opens the folder in its view
 * and publishes the selection, while changes made elsewhere arrive through Update. Two members tie
 * this together: m_hint marks the view's own model changes so that Update can drop them, and
 * m_clicked carries a mouse press over to the selection change it causes.
 */
#include "views/nav/views/CAppViewCatTreeImpl.h"

#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/navigation/CISViewNavigationContext.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "model/collections/CVQISColEx.h"
#include "model/filters/CVQISFilterFoldingTypeImpl.h"
#include "model/helpers/ISTreeHelpers.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/services/ItemCatalogModules.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/dnd/CDragStartTV.h"
#include "uifw/widgets/dnd/CTreeCtrlDraggingExpander.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"
#include "views/list/bar/CISUICallbackImpl.h"
#include "views/list/helpers/VQListViewHelpers.h"
#include "views/list/images/CISImageListPixmaps.h"
#include "views/list/images/CVQISImgLstHolder.h"
#include "views/list/images/ISOverlays.h"
#include "views/nav/trees/CGenUITreeISBkmFoldersImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <QApplication>
#include <QBuffer>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QResizeEvent>

#include <atomic>
#include <unordered_map>

namespace QBUI {

// The pictures of the catalogue tree's nodes: each item's small icon (one image per icon,
// so the tree's list keeps one entry per picture) and the notes overlay bound to the tree's
// image list.
class CCatTreeIconSource : public CISTreeIconSourceI {
public:
    CGenUITreeItemI::ImagePtr GetIcon(const CVQISPtr& item) override
    {
        const int index = m_icons.GetIconIndex(item);
        const auto& images = m_icons.GetImageList().GetImages();
        // The negative test comes before the cast, which would turn -1 into the largest size_t.
        if (index < 0 || static_cast<std::size_t>(index) >= images.size())
            return nullptr;
        const CGenUITreeItemI::ImagePtr& image = images[static_cast<std::size_t>(index)];
        // An image that already has PNG bytes goes out as it is; the others go out as their drawn
        // copy.
        return image && !image->png ? Drawn(image) : image;
    }
    // Without a manager, before Bind or after its failure, the answer is 0.
    int GetOverlay(const CVQISPtr& item) override { return m_overlays ? m_overlays->GetOverlayIndex(item) : 0; }

    // The tree's image list was made afresh: the overlays are bound to it again (none
    // without the notes model).
    void Bind(CGenTreeCtrlOverlaysI& tree)
    {
        // The old manager goes first, so none stays bound to the former image list if a new one
        // cannot be made.
        m_overlays.reset();
        try {
            CreateISOverlayManager(tree, m_overlays);
        } catch (const CVQError&) {
            // A failure costs the overlays and nothing else: the tree is still filled and shown.
            m_overlays.reset();
        }
    }

private:
    // The tree shows pictures of PNG bytes: a themed icon is drawn once into one.
    CGenUITreeItemI::ImagePtr Drawn(const CGenUITreeItemI::ImagePtr& themed)
    {
        // The first call for an image makes an empty entry, which the reference then fills in
        // place. Later calls return the same pointer, without which the tree would take every
        // request for a new picture.
        CGenUITreeItemI::ImagePtr& drawn = m_drawn[themed.get()];
        if (!drawn) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            MakeImagePixmap(*themed, kIconSize).save(&buffer, "PNG");
            auto image = std::make_shared<SResImage>();
            image->path = themed->path;
            image->png = std::make_shared<const ResBytes>(bytes.begin(), bytes.end());
            image->width = kIconSize;
            image->height = kIconSize;
            drawn = std::move(image);
        }
        return drawn;
    }

    static constexpr int kIconSize = 16;
    CVQISImgLstHolder m_icons{CVQISImgLstHolder::kSmall};
    // By the holder's image, which it keeps.
    std::unordered_map<const SResImage*, CGenUITreeItemI::ImagePtr> m_drawn;
    CISOverlayManagerPtr m_overlays;
};

namespace {

// Hints of the trees' own model changes, apart from the lists' ones.
int NextCatTreeHint()
{
    // Each view takes the next number, 0x54520000 and then 0x54520001, so two tree views do not
    // mistake each other's messages for their own.
    static std::atomic<int> next{0x54520000};
    return next++;
}

// The view's window: the tree fills it and takes its focus.
class CCatTreeViewWnd : public QWidget {
public:
    explicit CCatTreeViewWnd(QWidget* parent) : QWidget(parent) {}
    void SetTree(QWidget* tree)
    {
        m_tree = tree;
        // Focus given to the window lands on the tree, whose callback OnSetFocus makes the view
        // active.
        setFocusProxy(tree);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The QPointer reads null once the tree widget is destroyed, so a resize after that
        // touches nothing.
        QWidget::resizeEvent(event);
        if (m_tree)
            m_tree->setGeometry(0, 0, width(), height());
    }

private:
    QPointer<QWidget> m_tree;
};

} // namespace

// The app models are looked up once, here, so they have to be registered before the view is made.
// They are held weakly and locked again at each use. Without a hoverTimer hook the expander gets a
// null timer.
CAppViewCatTreeImpl::CAppViewCatTreeImpl(int viewId, SCatTreeViewEnv env)
    : CVQAppViewBaseImpl(viewId, kIconId, true),
      m_env(std::move(env)),
      m_hint(NextCatTreeHint()),
      m_catalogModel(FindAppModel<CVQAppModelCatalogImpl>()),
      m_isViewModel(FindAppModel<CVQAppModelISViewImpl>()),
      m_itemMenu(std::make_unique<CISUICallbackImpl>(m_env.itemMenu)),
      m_icons(std::make_unique<CCatTreeIconSource>()),
      m_dragStart(std::make_unique<RKUIMFC::CDragStartTV>()),
      m_expander(std::make_unique<RKUIMFC::CTreeCtrlDraggingExpander>(
          m_env.hoverTimer ? m_env.hoverTimer() : RKUIMFC::CDragHoverTimerPtr()))
{
}

CAppViewCatTreeImpl::~CAppViewCatTreeImpl()
{
    if (m_tree) {
        // The tree belongs to its Qt parent and may still exist here. Its callback and the
        // selection handler both point at this view, so they are cut before any member goes.
        m_tree->SetCallback(nullptr);
        QObject::disconnect(m_tree->selectionModel(), nullptr, m_tree, nullptr);
    }
    m_expander.reset();
    m_dropSupport.reset();
    m_dragStart.reset();
    m_itemMenu.reset();
    m_bookmarks.reset();
    // The model holds a plain pointer to m_icons, so this reference is let go while the icon
    // source still exists.
    m_items.reset();
}

bool CAppViewCatTreeImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    if (iid == CAppViewISI::GetIID())
        return Answer<CAppViewISI>(out);
    if (iid == CVQAppViewDragSupportISViewI::GetIID())
        return Answer<CVQAppViewDragSupportISViewI>(out);
    return CVQAppViewBaseImpl::QueryInterface(iid, out);
}

std::wstring CAppViewCatTreeImpl::GetTitle() { return LoadResStringOrThrow(kTitleId); }

QWidget* CAppViewCatTreeImpl::CreateViewWidget(QWidget* parent)
{
    auto* wnd = new CCatTreeViewWnd(parent);
    auto* tree = new CGenTreeCtrlMFCImpl(wnd);
    QBUI::SetWidgetId(tree, kTreeControlId);
    tree->setGeometry(0, 0, 100, 100);
    tree->setFrameShape(QFrame::NoFrame);
    wnd->SetTree(tree);
    m_tree = tree;
    // The image list has to be there before Bind, which ties the overlays to it.
    m_tree->InitImageList();
    m_tree->SetUICntx(m_env.uiContext);
    m_tree->SetCallback(this);
    m_icons->Bind(*m_tree);
    m_expander->Attach(tree);
    // The tree is the connection's context object: the connection ends with the tree, or earlier
    // by the destructor's disconnect, which names the tree as receiver.
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, tree,
                     [this](const QModelIndex&, const QModelIndex&) { OnTreeSelChanged(); });
    return wnd;
}

void CAppViewCatTreeImpl::OnCreated()
{
    SetModel(m_isViewModel.lock());
    BindWindow(GetWnd());
    // shared_from_this needs an owner, so this cannot move into the constructor. Once
    // m_dropSupport is set, a second call does not hook the window again.
    if (m_env.dropSupport && !m_dropSupport && m_tree) {
        m_dropSupport = m_env.dropSupport(std::static_pointer_cast<CAppViewCatTreeImpl>(shared_from_this()));
        if (m_dropSupport)
            m_dragStart->HookWindow(m_tree.data(), m_dropSupport);
    }
}

HRESULT CAppViewCatTreeImpl::Initialise(const std::shared_ptr<CVQCatalog>& catalog)
{
    try {
        VQVerifyNotNull(m_tree.data());
        // Release makes the image list anew, and CreateViewWidget runs once for many catalogues,
        // so the set-up is repeated here. Bind has to follow InitImageList, or the overlays would
        // belong to the former list.
        m_tree->InitImageList();
        m_tree->SetUICntx(m_env.uiContext);
        m_tree->SetCallback(this);
        m_icons->Bind(*m_tree);
        FillTrees(catalog);
        // Until this is set Update drops its messages, so none is applied to a tree still being
        // filled.
        m_loaded = true;
        CGenUITreeItemPtr root;
        m_items->GetRootItem(root);
        VQVerifyNotNull(root.get());
        m_tree->EnsureItemNode(root, true);
        // The list may have brought back the folder the user left off at (made current
        // before the tree was filled): the tree selects it rather than the root.
        if (m_tree->GetSelectedItem() == 0 && !SelectCurrentFolder())
            m_tree->SelectItem(root);
        return S_OK;
    } catch (const CVQError& error) {
        // Models made before the failure stay in their members until Release or the next call, but
        // Update leaves the tree alone.
        m_loaded = false;
        return error.GetCode();
    }
}

void CAppViewCatTreeImpl::Release()
{
    // Cleared first, so a message sent during the release finds the view closed to it.
    m_loaded = false;
    if (m_tree)
        m_tree->InitImageList();
    m_items.reset();
    m_bookmarks.reset();
}

void CAppViewCatTreeImpl::FillTrees(const std::shared_ptr<CVQCatalog>& catalog)
{
    VQVerifyNotNull(catalog.get());
    const CVQCatModuleISPtr module = catalog->GetISModule();
    VQVerifyNotNull(module.get());
    CVQISPtr root;
    ThrowIfFailed(module->GetRootIS(CVQCatalog::kRootKindDiscs, root));

    const auto beep = m_env.beep ? m_env.beep : [] { QApplication::beep(); };
    // The handler captures this view and m_icons is passed as a plain pointer, so the model may be
    // used only while the view lives. The single item is wrapped in a collection, as the row menu
    // takes one.
    const auto menu = [this](const CVQISPtr& item, void*, SPoint screenPoint) {
        auto items = std::make_shared<CVQISColEx>();
        items->Add(item);
        if (m_tree)
            m_itemMenu->ShowRowContextMenu(items, nullptr, nullptr, m_tree, QPoint(screenPoint.x, screenPoint.y));
    };
    m_items = CGenUITreeISImpl::Create(module, menu, m_icons.get());
    m_items->SetBeepHook(beep);
    // SetISFilter makes the root node, so it comes before SetRootItem gives the model to the tree.
    // For the bookmarks LoadBkmRoot plays that part.
    m_items->SetISFilter(root, std::make_shared<CVQISFilterFoldingTypeImpl>(true));
    m_tree->SetRootItem(m_items);

    const auto bookmarks =
        VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders, IID_VQBkmFoldersCatModuleI);
    // A catalogue without the bookmark module makes Initialise return an error code, although the
    // first subtree is already in the control.
    VQVerifyNotNull(bookmarks.get());
    m_bookmarks = CGenUITreeISBkmFoldersImpl::Create(module, bookmarks, m_catalogModel, m_env.commandBars);
    m_bookmarks->SetBeepHook(beep);
    m_bookmarks->LoadBkmRoot();
    m_tree->SetRootItem(m_bookmarks);
}

std::shared_ptr<CGenUITreeISImpl> CAppViewCatTreeImpl::ModelOf(const CGenUITreePtr& model) const
{
    // The models are told apart by identity, so no cast is needed. A null model, or one that is
    // neither of the two, gives null.
    if (model && model == m_items)
        return m_items;
    if (model && model == m_bookmarks)
        return m_bookmarks;
    return nullptr;
}

bool CAppViewCatTreeImpl::IsActiveView()
{
    const auto manager = m_env.viewManager.lock();
    // A view manager that is gone counts as not active.
    return manager && IsCurrentAppView(*manager, std::static_pointer_cast<RKUIMFC::CAppViewI>(shared_from_this()));
}

void CAppViewCatTreeImpl::OnTreeSelChanged()
{
    const Qt::KeyboardModifiers modifiers =
        m_env.keyboardModifiers ? m_env.keyboardModifiers() : QGuiApplication::keyboardModifiers();
    // Ctrl counts only together with a mouse press: moving through the tree by keyboard with Ctrl
    // held does not force a new view.
    const bool forceNew = (modifiers & Qt::ControlModifier) && m_clicked;
    RunHandlerGuarded(L"CAppViewCatTreeImpl::OnTreeSelChanged", [&] {
        // A tree being emptied has no selection to give, and the check on GetSelection would
        // throw.
        if (m_tree && m_tree->GetNodeCount() != 0) {
            CGenUITreePtr model;
            SGenTreeKey key;
            VQVerify(m_tree->GetSelection(model, key));
            // The setting applies to clicks; a selection moved by keyboard or by code does not
            // open the node.
            if (m_clicked && m_env.settings && m_env.settings->m_bExpandTreeOnClick) {
                CGenUITreeItemPtr item;
                VQVerify(model->GetItem(key, item));
                m_tree->EnsureItemNode(item, true);
            }
            // While another view is active, a change such as the one Update makes moves the
            // selection and does no more. Opening the folder here would answer the other view's
            // navigation with another one.
            if (IsActiveView()) {
                if (model == m_items)
                    OpenFolderInList(key, forceNew);
                else if (model == m_bookmarks)
                    OpenBkmFolder(key);
                PublishSelection();
                // Comes after OpenFolderInList has set the current item, because the list is
                // worked out from the item the model holds as current.
                PublishNavigationList();
            }
        }
    });
    // One press marks one selection change; left set, the flag would make a later keyboard move
    // count as a click.
    m_clicked = false;
}

void CAppViewCatTreeImpl::OpenFolderInList(const SGenTreeKey& key, bool forceNew)
{
    CVQISPtr item;
    VQVerify(m_items->GetISFromKey(key, item));
    const auto manager = m_env.viewManager.lock();
    const auto catalogModel = m_catalogModel.lock();
    // Both are held weakly. If either is gone this throws into the guard of OnTreeSelChanged,
    // before any view is opened.
    VQVerify(manager && catalogModel);
    OpenCatListViewForIS(*manager, catalogModel->GetCatalog(), forceNew, item, true);
    // The hint lets Update recognise this change as the view's own; otherwise the tree would be
    // told to select the folder it has just opened.
    if (const auto model = m_isViewModel.lock())
        model->SetCurrentIS(item, 1, m_hint);
}

void CAppViewCatTreeImpl::OpenBkmFolder(const SGenTreeKey& key)
{
    CVQISPtr folder;
    VQVerify(m_bookmarks->GetISFromKey(key, folder));
    const auto manager = m_env.viewManager.lock();
    const auto catalogModel = m_catalogModel.lock();
    VQVerify(manager && catalogModel);
    OpenBkmFolderView(*manager, catalogModel->GetCatalog(), folder);
    // The folder becomes the list folder and not the current item, unlike in OpenFolderInList, and
    // the call carries no hint.
    if (const auto model = m_isViewModel.lock())
        model->SetListFolderID(folder->GetID());
}

bool CAppViewCatTreeImpl::SelectedRef(SISKey& ref)
{
    CGenUITreePtr model;
    SGenTreeKey key;
    if (!m_tree || !m_tree->GetSelection(model, key))
        return false;
    const auto owner = ModelOf(model);
    CVQISPtr item;
    // The order matters: GetISFromKey fills item before GetISRef dereferences it. A result other
    // than 1 counts as no reference.
    return owner && owner->GetISFromKey(key, item) && GetISRef(*item, ref) == 1;
}

bool CAppViewCatTreeImpl::GetSelection(SISKey& focused, SISKeyArray& keys)
{
    try {
        // A local takes the reference, so focused and keys stay untouched when the answer is
        // false.
        SISKey ref;
        if (!SelectedRef(ref))
            return false;
        focused = ref;
        keys = SISKeyArray{ref};
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

void CAppViewCatTreeImpl::PublishSelection()
{
    RunHandlerGuarded(L"CAppViewCatTreeImpl::PublishSelection", [&] {
        if (!IsActiveView())
            return;
        SISKey ref;
        // With nothing selected this throws into the guard, and the view model keeps its earlier
        // selection.
        VQVerify(SelectedRef(ref));
        if (const auto viewModel = m_isViewModel.lock())
            viewModel->SetSelection(ref, SISKeyArray{ref}, m_hint);
    });
}

void CAppViewCatTreeImpl::PublishNavigationList()
{
    const auto viewModel = m_isViewModel.lock();
    if (!viewModel || !m_env.navigation)
        return;
    CVQISPtr current;
    // This and the other early returns leave the former navigation list in place.
    if (FAILED(viewModel->LoadCurrentIS(current)) || !current)
        return;
    SISKeyArray keys;
    // A top item is listed alone. Any other is listed with all its parent's children, unfiltered:
    // if the parent holds 20, 21 and 22, references to all three are asked for, even where the
    // tree hides one.
    if (current->GetParentID() == 0) {
        SISKey ref;
        if (GetISRef(*current, ref) != 1)
            return;
        keys.push_back(ref);
    } else {
        CVQISPtr parent;
        if (FAILED(current->GetModule()->GetIS(current->GetParentID(), parent)) || !parent)
            return;
        const auto& ids = parent->GetChildIDs();
        if (!GetISRefArray(std::vector<ULONGLONG>(ids.begin(), ids.end()), keys))
            return;
    }
    m_env.navigation->SetISList(keys);
}

void CAppViewCatTreeImpl::ActivateOnUse()
{
    RunHandlerGuarded(L"CAppViewCatTreeImpl::ActivateOnUse", [&] {
        const auto manager = m_env.viewManager.lock();
        // Without the second test every press in an active tree would publish again.
        if (!manager || IsActiveView())
            return;
        // Activation comes first, because PublishSelection does nothing while the view is not
        // active.
        manager->SetActiveView(std::static_pointer_cast<RKUIMFC::CAppViewI>(shared_from_this()));
        PublishSelection();
        PublishNavigationList();
    });
}

void CAppViewCatTreeImpl::OnSetFocus() { ActivateOnUse(); }

void CAppViewCatTreeImpl::OnLButtonDown(UINT, SPoint)
{
    // The view has to be active before the selection changes, since OnTreeSelChanged opens folders
    // for the active view alone.
    ActivateOnUse();
    // The press comes before the selection it makes: the selection change knows the mouse
    // made it.
    m_clicked = true;
}

bool CAppViewCatTreeImpl::FindTreeItemForIS(ULONGLONG id, CVQCatModuleISI& module, CGenUITreePtr* model,
                                            CGenUITreeItemPtr* item)
{
    try {
        UINT kind = 0;
        // The kind of the root above the item decides which subtree is searched.
        ThrowIfFailed(GetISRootKind(id, module, kind));
        std::shared_ptr<CGenUITreeISImpl> tree;
        if (kind == CVQCatalog::kRootKindDiscs)
            tree = m_items;
        else if (kind == VQBkmFolders::kRootKindBookmarks)
            tree = m_bookmarks;
        // Null for any other kind of root, and for either kind after Release.
        if (!tree)
            return false;
        CGenUITreeItemPtr found;
        // GetItem also refuses an item that is not stored yet; the throw then becomes false in the
        // catch below.
        VQVerify(tree->GetItem(CGenUITreeISImpl::MakeTreeItemKey(id), found));
        // Either output may be null, and neither is written unless the node was found.
        if (model)
            *model = tree;
        if (item)
            *item = std::move(found);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

bool CAppViewCatTreeImpl::EditItemLabel(const CVQISPtr& item)
{
    try {
        VQVerify(item && m_tree);
        CGenUITreeItemPtr node;
        VQVerify(FindTreeItemForIS(item->GetID(), *item->GetModule(), nullptr, &node));
        m_tree->EditItem(node);
        // True means that a node was found and handed to EditItem, not that the name has changed.
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

bool CAppViewCatTreeImpl::SelectItems(const SISKeyArray& keys)
{
    try {
        const auto catalogModel = m_catalogModel.lock();
        if (keys.empty() || !catalogModel || !m_tree)
            return false;
        const auto catalog = catalogModel->GetCatalog();
        VQVerifyNotNull(catalog.get());
        CGenUITreeItemPtr node;
        // The first key alone is used, as this view works with a single selected node.
        if (!FindTreeItemForIS(static_cast<ULONGLONG>(keys.front().id), *catalog->GetISModule(), nullptr, &node))
            return false;
        m_tree->SelectItem(node);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

bool CAppViewCatTreeImpl::SelectCurrentFolder()
{
    const auto viewModel = m_isViewModel.lock();
    CVQISPtr current;
    CGenUITreeItemPtr node;
    // The tests run left to right, so current is known to be set before it is dereferenced for the
    // search.
    if (!viewModel || FAILED(viewModel->LoadCurrentIS(current)) || !current
        || !FindTreeItemForIS(current->GetID(), *current->GetModule(), nullptr, &node))
        return false;
    m_tree->SelectItem(node);
    // The tree itself is asked, because an item its filter hides gets no node. On false Initialise
    // selects the root instead.
    return m_tree->GetSelectedItem() != 0;
}

void CAppViewCatTreeImpl::SelectCurrentItem()
{
    const auto viewModel = m_isViewModel.lock();
    VQVerifyNotNull(viewModel.get());
    CVQISPtr current;
    // Throws where SelectCurrentFolder answers false; the guard in Update takes it.
    ThrowIfFailed(viewModel->LoadCurrentIS(current));
    VQVerifyNotNull(current.get());
    CGenUITreeItemPtr node;
    // An item found in neither subtree leaves the selection as it is.
    if (!FindTreeItemForIS(current->GetID(), *current->GetModule(), nullptr, &node))
        return;
    m_tree->SelectItem(node);
    // An item the tree hides (a file) gets no node: its ancestors are open and nothing
    // stays selected.
    if (m_tree->FindNode(CGenUITreeISImpl::MakeTreeItemKey(current->GetID())) == 0)
        m_tree->SelectNode(0);
}

void CAppViewCatTreeImpl::RemoveDeleted(const SISKeyArray& keys)
{
    const auto catalogModel = m_catalogModel.lock();
    if (!catalogModel)
        return;
    for (const SISKey& key : keys) {
        CVQCatModuleISPtr module;
        // The key is built straight from the id, since a deleted item may no longer be readable
        // and FindTreeItemForIS would have to read it. The module is not used beyond the test.
        if (catalogModel->GetISModule(key, module))
            m_tree->RemoveItemByKey(CGenUITreeISImpl::MakeTreeItemKey(static_cast<ULONGLONG>(key.id)));
    }
}

void CAppViewCatTreeImpl::UpdateChanged(const CVQMVCMsgISChangedImpl& message)
{
    const auto catalogModel = m_catalogModel.lock();
    VQVerifyNotNull(catalogModel.get());
    for (const SISChangeRecord& record : message.GetISRefs()) {
        CVQCatModuleISPtr module;
        // A record that fails a check ends the whole loop, so the records after it are not
        // applied.
        VQVerify(catalogModel->GetISModule(record.key, module) && module);
        CGenUITreeItemPtr node;
        VQVerify(FindTreeItemForIS(static_cast<ULONGLONG>(record.key.id), *module, nullptr, &node));
        // The bits add up: value1 = 6 updates the node and refreshes its children, value1 = 2 with
        // value2 = 0 refreshes the children alone, and bit 1 of value2 by itself updates the node.
        if ((record.value1 & 4) != 0 || (record.value2 & 1) != 0)
            m_tree->UpdateItem(node);
        if ((record.value1 & 2) != 0) {
            m_tree->RefreshChildren(node);
            m_tree->viewport()->update();
        }
    }
}

void CAppViewCatTreeImpl::Update(RKMVC::CSubjectI*, int hint, RKMVC::CMessageI* message)
{
    // m_loaded also shuts out messages between Release and the next Initialise, when there are no
    // models to find nodes in.
    if (!m_loaded || !message || hint == m_hint || !m_tree)
        return;
    RunHandlerGuarded(L"CAppViewCatTreeImpl::Update", [&] {
        if (VQMsgAs<CVQMVCMsgISSetCurrentImpl>(message))
            SelectCurrentItem();
        else if (const auto* deleted = VQMsgAs<CVQMVCMsgISDeletedImpl>(message))
            RemoveDeleted(deleted->GetISRefs());
        else if (const auto* changed = VQMsgAs<CVQMVCMsgISChangedImpl>(message))
            UpdateChanged(*changed);
    });
}

void CAppViewCatTreeImpl::ViewDragOver(SPoint screenPoint, UINT) { m_expander->OnDragOver(screenPoint); }

// Stopped on entering as well as on leaving, so a hover left over from an earlier drag opens
// nothing in this one.
void CAppViewCatTreeImpl::ViewDragEnter() { m_expander->Stop(); }

void CAppViewCatTreeImpl::ViewDragLeave() { m_expander->Stop(); }

bool CAppViewCatTreeImpl::GetItemAtPoint(SPoint screenPoint, CVQISPtr& item)
{
    try {
        if (!m_tree)
            return false;
        // The hit test works in viewport coordinates: with the viewport's corner at 100, 50 on the
        // screen, the point 130, 90 becomes 30, 40.
        const QPoint client = m_tree->viewport()->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
        CGenUITreePtr model;
        SGenTreeKey key;
        UINT flags = 0;
        // A hit without TVHT_ONITEM, such as one beside the label, counts as no item.
        if (!m_tree->HitTestItem(SPoint{client.x(), client.y()}, model, key, flags) || (flags & TVHT_ONITEM) == 0)
            return false;
        const auto owner = ModelOf(model);
        return owner && owner->GetISFromKey(key, item);
    } catch (const CVQError&) {
        return false;
    }
}

void CAppViewCatTreeImpl::HighlightDropTarget(const CVQISPtr& item, bool on)
{
    RunHandlerGuarded(L"CAppViewCatTreeImpl::HighlightDropTarget", [&] {
        if (!item || !m_items || !m_tree)
            return;
        CGenUITreeItemPtr node;
        // GetItem goes by id through the module both models share and does not check which root
        // the item hangs from. An item that cannot be found is passed over silently.
        if (m_items->GetItem(CGenUITreeISImpl::MakeTreeItemKey(item->GetID()), node))
            m_tree->SetDropHighlight(node, on);
    });
}

} // namespace QBUI
