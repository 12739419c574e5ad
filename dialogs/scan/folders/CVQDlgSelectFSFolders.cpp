/*
 * Lets the user mark folders in a check tree and hands the marks back as a path list. The list
 * given before the dialog starts is turned into check marks by OnInitDialog, which finds each
 * folder's item by walking down the tree. On OK, accept replaces that same list with what
 * CollectFolders reads from the tree. SetFolders therefore has to come before the dialog is
 * initialised, since the marks are set only there.
 */
#include "dialogs/scan/folders/CVQDlgSelectFSFolders.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/text/VQStrHelpers.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/tree/CShellSelectTreeCtrl.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace QBUI {

namespace {

// Stops at one character, so the root "/" survives, while "/media/usb//" becomes "/media/usb".
std::wstring WithoutTrailingSlashes(std::wstring path)
{
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

// The child of item shown as name: the same spelling first, else one that differs in case.
QTreeWidgetItem* FindChild(QTreeWidgetItem* item, const std::wstring& name)
{
    // Holds the first match that differs only in case while the loop goes on, because an exact
    // match may still follow: for "Photos" among "photos" and "Photos", the second is returned.
    QTreeWidgetItem* other = nullptr;
    for (int i = 0; i < item->childCount(); ++i) {
        const std::wstring text = item->child(i)->text(0).toStdWString();
        if (text == name)
            return item->child(i);
        if (!other && EqualsNoCase(text, name))
            other = item->child(i);
    }
    return other;
}

} // namespace

// The tree, buttons and layout have the dialog as parent, so Qt deletes them with it and m_tree
// needs no delete.
CVQDlgSelectFSFolders::CVQDlgSelectFSFolders(std::wstring rootPath, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_rootPath(std::move(rootPath)), m_tree(new XTPExt::CShellSelectTreeCtrl(this))
{
    setWindowTitle(QStringLiteral("Choose Folders"));
    QBUI::SetWidgetId(m_tree, kIdTree);
    m_tree->setHeaderHidden(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QBUI::SetWidgetId(buttons->button(QDialogButtonBox::Ok), QBUI::kIdOk);
    QBUI::SetWidgetId(buttons->button(QDialogButtonBox::Cancel), QBUI::kIdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(360, 420);
    connect(buttons, &QDialogButtonBox::accepted, this, &CVQDlgSelectFSFolders::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CVQDlgSelectFSFolders::reject);
}

CVQDlgSelectFSFolders::~CVQDlgSelectFSFolders() = default;

void CVQDlgSelectFSFolders::OnInitDialog()
{
    CRKDialog::OnInitDialog();
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    try {
        // Caught apart from the outer handler, so that a check bitmap that cannot be set does not
        // end the dialog.
        try {
            m_tree->SetCheckBitmap(kCheckBitmapId);
        } catch (const CVQRCError&) {
            // The tree draws its own marks.
        }
        // The system's pseudo file systems hold nothing of a medium.
        m_tree->SetFolderFilter([](const std::wstring& path) { return !IsPseudoFileSystemPath(path); });
        // The filter is set before the root path, so that it already applies when the tree starts
        // on this path.
        m_tree->SetRootPath(m_rootPath);
        QTreeWidgetItem* top = m_tree->RootItem();
        VQVerifyNotNull(top);
        if (m_folders.empty()) {
            m_tree->SetCheckState(top, XTPExt::CShellSelectTreeCtrl::kStateChecked); // the whole drive
            return;
        }
        // The top mark has to be off here, since CollectFolders takes a checked root as the whole
        // path and ignores single marks. Folders that LocateFolder does not find are passed over.
        m_tree->SetCheckState(top, XTPExt::CShellSelectTreeCtrl::kStateUnchecked);
        QTreeWidgetItem* first = nullptr;
        for (const std::wstring& folder : m_folders) {
            if (QTreeWidgetItem* item = LocateFolder(folder)) {
                m_tree->SetCheckState(item, XTPExt::CShellSelectTreeCtrl::kStateChecked);
                first = first ? first : item;
            }
        }
        // The tree opens on the first marked folder.
        if (first) {
            m_tree->setCurrentItem(first);
            m_tree->scrollToItem(first);
        }
    } catch (const CVQError&) {
        // Ended once the modal loop runs (ending before it would leave it waiting).
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
    }
}

QTreeWidgetItem* CVQDlgSelectFSFolders::LocateFolder(const std::wstring& folder)
{
    const std::wstring root = WithoutTrailingSlashes(m_rootPath);
    const std::wstring path = WithoutTrailingSlashes(folder);
    QTreeWidgetItem* item = m_tree->RootItem();
    if (path == root)
        return item;
    // The closing slash makes the comparison stop at a whole component: root "/media/usb" gives
    // "/media/usb/", which refuses "/media/usb2/a". For "/" none is added, as "//" would match no
    // ordinary path.
    const std::wstring prefix = root == L"/" ? root : root + L'/';
    if (path.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    std::size_t start = prefix.size();
    // Takes one component per turn. With root "/media/usb" and path "/media/usb/a/b", start is 11
    // and gives "a", then 13 gives "b", then 14 ends the loop. A component that is not found makes
    // item null and ends it too.
    while (item && start < path.size()) {
        const std::size_t slash = path.find(L'/', start);
        const std::wstring name = path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
        // FindChild sees only children already in the tree, so they are loaded first.
        m_tree->LoadChildren(item);
        // A doubled slash yields an empty name; the walk then stays on the same item.
        if (!name.empty()) {
            if (item != m_tree->RootItem())
                item->setExpanded(true);
            item = FindChild(item, name);
        }
        start = slash == std::wstring::npos ? path.size() : slash + 1;
    }
    return item;
}

std::vector<std::wstring> CVQDlgSelectFSFolders::CollectFolders() const
{
    std::vector<std::wstring> folders;
    // The root is tested first, because a checked root needs no walk through single marks: it
    // gives the root path alone, or its shown children when something below it is hidden.
    if (m_tree->IsRootChecked()) {
        if (!m_tree->HasHiddenBelowRoot())
            return {m_rootPath};
        // The root stands for what it shows: the folders left out stay out of the scan.
        const QTreeWidgetItem* top = m_tree->RootItem();
        for (int i = 0; i < top->childCount(); ++i)
            folders.push_back(m_tree->GetFolderPath(top->child(i)));
        return folders;
    }
    m_tree->GetCheckedFolders(folders);
    return folders;
}

void CVQDlgSelectFSFolders::accept()
{
    try {
        // The member is assigned only after the collection has succeeded, so an error leaves the
        // earlier choice intact.
        m_folders = CollectFolders();
    } catch (const CVQError& error) {
        ShowAppWarning(L"The marked folders could not be collected; nothing was changed.\n" + error.GetDescription());
        return;
    }
    QDialog::accept();
}

} // namespace QBUI
