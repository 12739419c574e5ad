/*
 * Shows a filtered folder tree and turns the selected node into the target folder. On start the
 * tree model is built over the catalogue's module and given to the tree control; from then on the
 * selection comes back as a model and a key, which the model resolves to a folder. Creating a
 * folder and confirming both take this path and accept only keys of the dialog's own model. An
 * open label editor has first claim on OK and Cancel.
 */
#include "dialogs/move/CVQDlgMoveIS.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "app/shell/items/VQItemOperations.h"
#include "core/errors/VQError.h"
#include "model/filters/CVQISFilterCompositeImpl.h"
#include "model/filters/CVQISFilterDrvNameImpl.h"
#include "model/vfolders/ISVirtualItems.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace QBUI {

CVQDlgMoveIS::CVQDlgMoveIS(CVQCatalogPtr catalog, CVQISColExPtr items, std::shared_ptr<CVQAppModelISViewImpl> viewModel,
                           QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_catalog(std::move(catalog)), m_items(std::move(items)),
      m_viewModel(std::move(viewModel)), m_tree(new CGenTreeCtrlMFCImpl(this)),
      m_newFolder(new QPushButton(tr("&New Folder"), this))
{
    setObjectName(QStringLiteral("moveItems"));
    QBUI::SetWidgetId(m_tree, static_cast<int>(kTree));
    QBUI::SetWidgetId(m_newFolder, static_cast<int>(kNewFolderButton));
    m_tree->setMinimumSize(300, 260);
    // An auto-default button becomes the dialog's default while it has the focus, so Return would
    // make another folder after a click here.
    m_newFolder->setAutoDefault(false);
    connect(m_newFolder, &QPushButton::clicked, this, [this] { OnNewFolder(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The action role emits neither accepted nor rejected, so a click leaves the dialog open.
    buttons->addButton(m_newFolder, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
}

// Members are destroyed before the base class deletes its child widgets, so leaving the tree to Qt
// would release m_model first. Deleting it here also takes it off the child list, so it is not
// deleted twice.
CVQDlgMoveIS::~CVQDlgMoveIS()
{
    // The control's nodes refer to the model: the control goes first.
    delete m_tree;
}

CVQISFilterPtr CVQDlgMoveIS::BuildTargetFilter()
{
    auto drivers = std::make_shared<CVQISFilterDrvNameImpl>();
    drivers->AddName(kTargetDriver);
    auto all = std::make_shared<CVQISFilterCompositeImpl>(CVQISFilterCompositeImpl::kModeAll);
    all->AddFilter(drivers);
    return all;
}

void CVQDlgMoveIS::OnInitDialog()
{
    CRKDialog::OnInitDialog();
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    // The delayed call names the base class's reject to bypass the override here, which would
    // first look for a label editor. The error is stored so that it can still be read after the
    // dialog has closed.
    try {
        ShowFolders();
    } catch (const CVQError& error) {
        (void)CVQErrorGlobal::Store(error);
        // Ended once it is up: ending it while it is being shown would leave the modal loop
        // waiting.
        QTimer::singleShot(0, this, [this] { CRKDialog::reject(); });
    }
}

void CVQDlgMoveIS::ShowFolders()
{
    m_tree->InitImageList();
    VQVerifyNotNull(m_catalog.get());
    const CVQCatModuleISPtr module = m_catalog->GetISModule();
    VQVerifyNotNull(module.get());
    CVQISPtr root;
    ThrowIfFailed(module->GetRootIS(CVQCatalog::kRootKindDiscs, root));
    m_model = CGenUITreeISImpl::Create(module);
    // The filter is set before the tree receives the model, so the tree is not filled from an
    // unfiltered one.
    m_model->SetISFilter(root, BuildTargetFilter());
    m_tree->SetRootItem(m_model);
    CGenUITreeItemPtr rootNode;
    m_model->GetRootItem(rootNode);
    m_tree->EnsureItemNode(rootNode, true);
    m_tree->SelectItem(rootNode);
    m_tree->setFocus();
}

void CVQDlgMoveIS::OnNewFolder()
{
    // On a failure nothing is made, or the new folder is there without its rename: the tree
    // shows what is, and the user is told why.
    RunUserActionGuarded(L"CVQDlgMoveIS::OnNewFolder", [&] {
        VQVerifyNotNull(m_model.get());
        CGenUITreePtr model;
        SGenTreeKey key;
        CVQISPtr parent;
        // The new folder needs a parent from this dialog's model; with nothing selected the action
        // stops before anything is created.
        VQVerify(m_tree->GetSelection(model, key) && model == m_model && m_model->GetISFromKey(key, parent));
        CVQISPtr made;
        VQVerify(CreateVirtualFolderUI(parent, made, kNewFolderName, kVirtualFolderIcon, m_viewModel.get()) && made);
        CGenUITreeItemPtr parentNode;
        VQVerify(m_model->GetItem(key, parentNode));
        // The folder was created in the catalogue, not through the tree, so the parent's children
        // are refreshed before the new node is looked up by its ID and selected.
        m_tree->RefreshChildren(parentNode);
        CGenUITreeItemPtr madeNode;
        VQVerify(m_model->GetItem(CGenUITreeISImpl::MakeTreeItemKey(made->GetID()), madeNode));
        // The click left the focus on the button. It moves to the tree before the editor opens,
        // because moving it afterwards would take it away from the editor.
        m_tree->setFocus();
        m_tree->SelectItem(madeNode);
        m_tree->EditItem(madeNode);
    });
}

// sendEvent delivers the key before it returns, which is why the event can live on the stack. True
// means that an editor was open, not that it accepted the key.
bool CVQDlgMoveIS::SendKeyToLabelEditor(int key)
{
    QLineEdit* editor = m_tree->GetEditControl();
    if (!editor)
        return false;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(editor, &press);
    return true;
}

// With a label open, the first OK only passes Return to the editor; once that has closed, the next
// OK confirms. Without a usable selection the call does nothing and the dialog stays open.
void CVQDlgMoveIS::accept()
{
    if (SendKeyToLabelEditor(Qt::Key_Return))
        return;
    CGenUITreePtr model;
    SGenTreeKey key;
    CVQISPtr target;
    if (!m_model || !m_tree->GetSelection(model, key) || model != m_model || !m_model->GetISFromKey(key, target))
        return;
    // Set before the base class ends the dialog, so the caller finds the target as soon as the
    // modal loop returns.
    m_target = target;
    CRKDialog::accept();
}

void CVQDlgMoveIS::reject()
{
    if (SendKeyToLabelEditor(Qt::Key_Escape))
        return;
    m_target.reset();
    CRKDialog::reject();
}

} // namespace QBUI
