/*
 * Runs the bookmark folder picker on a tree model shared with its combo box. The constructor
 * fetches the catalogue modules and lays out the widgets, and OnInitDialog then builds the model
 * and selects the root. Until that has happened m_model is null, which ComboFolder and NewFolder
 * both test for. The combo's selection is only provisional: accept copies it into m_chosen, so
 * cancelling leaves m_chosen as it was.
 */
#include "dialogs/bookmarks/CVQDlgSelectISBkmFolder.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "app/shell/items/VQItemOperations.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/vfolders/UserItems.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/services/ItemCatalogModules.h"
#include "uifw/widgets/combos/CComboBoxTree.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"
#include "uifw/widgets/tree/CGenTreeCtrlCBImpl.h"
#include "views/nav/trees/CGenUITreeISBkmFoldersImpl.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace QBUI {

namespace {

constexpr UINT kNewFolderCommand = 2102;
constexpr UINT kNewFolderFailedText = 46503;

// A string's text up to its tooltip, without the mnemonic mark.
QString PlainString(UINT id, const char* fallback)
{
    std::wstring text;
    if (!LoadResString(id, text))
        return QString::fromUtf8(fallback);
    // Without a line break find returns npos, and erase(npos) would throw; min turns it into the
    // length, which erases nothing. "&New\nMakes a folder" ends up as "New".
    text.erase(std::min(text.find(L'\n'), text.size()));
    return QString::fromStdWString(text).remove(QLatin1Char('&'));
}

} // namespace

CVQDlgSelectISBkmFolder::CVQDlgSelectISBkmFolder(const CVQCatalogPtr& catalog, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_combo(new CComboBoxTree(this)),
      m_openCheck(new QCheckBox(tr("&Open this folder afterwards"), this)),
      m_newFolder(new QPushButton(tr("&New Folder..."), this))
{
    // Each pointer is checked before the next step uses it, so a dialog that gets constructed has
    // both modules.
    VQVerifyNotNull(catalog.get());
    m_items = catalog->GetISModule();
    VQVerifyNotNull(m_items.get());
    m_bookmarks = VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders,
                                                                        IID_VQBkmFoldersCatModuleI);
    VQVerifyNotNull(m_bookmarks.get());

    setObjectName(QStringLiteral("selectBkmFolder"));
    QBUI::SetWidgetId(m_combo, static_cast<int>(kFolderCombo));
    QBUI::SetWidgetId(m_openCheck, static_cast<int>(kOpenFolderCheck));
    QBUI::SetWidgetId(m_newFolder, static_cast<int>(kNewFolderButton));
    // Push buttons in a QDialog are auto-default, so Enter would press this one while it has the
    // focus; turning that off keeps Enter for the default button.
    m_newFolder->setAutoDefault(false);
    connect(m_newFolder, &QPushButton::clicked, this, [this] { NewFolder(); });
    m_combo->setMinimumWidth(280);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_combo, 1);
    folderRow->addWidget(m_newFolder);
    auto* form = new QFormLayout;
    auto* folderLabel = new QLabel(tr("&Folder:"), this);
    folderLabel->setBuddy(m_combo);
    form->addRow(folderLabel, folderRow);
    form->addRow(QString(), m_openCheck);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Members are destroyed after this body, so m_model is still held while the combo goes. Left to
// Qt, the combo would be deleted with the other children in the QWidget base, after the members.
// Deleting it here also detaches it from its parent, so it is not deleted twice.
CVQDlgSelectISBkmFolder::~CVQDlgSelectISBkmFolder()
{
    // The drop-down's nodes refer to the model: the combo goes first.
    delete m_combo;
}

void CVQDlgSelectISBkmFolder::OnInitDialog()
{
    try {
        InitFolderTree();
    } catch (const CVQError& error) {
        (void)CVQErrorGlobal::Store(error);
        // Ended once it is up: ending it while it is being shown would leave the modal loop
        // waiting.
        QTimer::singleShot(0, this, [this] { reject(); });
    }
}

// Sets up the base dialog and caption first, then the model, and then the combo that shows it. An
// error at any step leaves through CVQError, which OnInitDialog turns into a rejected dialog.
void CVQDlgSelectISBkmFolder::InitFolderTree()
{
    CRKDialog::OnInitDialog();
    LocalizeDialogControls(this);
    if (m_caption.empty())
        SetCaptionFromTemplate();
    else
        setWindowTitle(QString::fromStdWString(m_caption));
    CVQISPtr root;
    ThrowIfFailed(m_bookmarks->GetRootFolder(root));
    VQVerifyNotNull(root.get());
    // Set before the tree is built, so ComboFolder has a folder to fall back on from here on.
    m_chosen = root;
    m_combo->CreateDropDownTree();
    m_model = CGenUITreeISBkmFoldersImpl::Create(m_items, m_bookmarks, {}, nullptr);
    m_model->LoadBkmRoot();
    m_combo->SetRootItem(m_model);
    m_combo->ExpandTree(m_model, true);
    CGenUITreeItemPtr rootNode;
    // Tree nodes are found by a key made from the folder's ID; NewFolder goes from folder to node
    // the same way.
    VQVerify(m_model->GetItem(CGenUITreeISImpl::MakeTreeItemKey(root->GetID()), rootNode));
    m_combo->SelectItem(rootNode);
}

// With save set, the box is read into m_openFolder; otherwise the member is written to the box.
// accept calls it with true, so GetOpenFolder matches the box after OK.
bool CVQDlgSelectISBkmFolder::UpdateData(bool save)
{
    // Also runs at idle time: only the check box and its member meet here.
    if (save)
        m_openFolder = m_openCheck->isChecked();
    else
        m_openCheck->setChecked(m_openFolder);
    return true;
}

// The tests run left to right and stop at the first failure: a model must exist, the combo must
// have a selection, it must belong to this model, and its key must lead to a folder. If one fails,
// the answer is m_chosen.
CVQISPtr CVQDlgSelectISBkmFolder::ComboFolder() const
{
    try {
        CGenUITreePtr model;
        SGenTreeKey key;
        CVQISPtr picked;
        if (m_model && m_combo->GetSelection(model, key) && model == m_model && m_model->GetISFromKey(key, picked) &&
            picked)
            return picked;
    } catch (const CVQError&) {
        // A node that cannot be read leaves the folder chosen before.
    }
    return m_chosen;
}

void CVQDlgSelectISBkmFolder::accept()
{
    UpdateData(true);
    // A folder that cannot be read leaves the one chosen before.
    m_chosen = ComboFolder();
    // Comes last because it ends the modal loop, after which the caller reads the chosen folder
    // and the option.
    QDialog::accept();
}

// Runs a small prompt and returns true only for a confirmed, valid name. The name is written on
// cancel as well, so callers must go by the return value.
bool CVQDlgSelectISBkmFolder::AskFolderName(std::wstring& name)
{
    QDialog prompt(this);
    prompt.setObjectName(QStringLiteral("newBkmFolderName"));
    prompt.setWindowTitle(PlainString(kNewFolderCommand, "New Folder"));
    auto* edit = new QLineEdit(&prompt);
    std::wstring initial;
    edit->setText(LoadResString(kNewFolderName, initial) ? QString::fromStdWString(initial) : QString());
    edit->selectAll();
    auto* label = new QLabel(PlainString(kNewFolderLabel, "Name of the new folder:"), &prompt);
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &prompt);
    connect(buttons, &QDialogButtonBox::accepted, &prompt, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &prompt, &QDialog::reject);
    // Only a name a folder may have can be confirmed.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    auto check = [edit, ok] { ok->setEnabled(IsValidObjectName(edit->text().trimmed().toStdWString())); };
    connect(edit, &QLineEdit::textChanged, &prompt, check);
    // The initial text was set before the signal was connected, so the OK button's first state has
    // to be worked out by hand.
    check();
    auto* layout = new QVBoxLayout(&prompt);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    prompt.setMinimumWidth(300);
    const int result = m_runModal ? m_runModal(prompt) : prompt.exec();
    name = edit->text().trimmed().toStdWString();
    // Checked again because m_runModal can answer Accepted without the OK button having been
    // pressed. The trimming matches the check above: "  Work  " is tested and returned as "Work".
    return result == QDialog::Accepted && IsValidObjectName(name);
}

bool CVQDlgSelectISBkmFolder::NewFolder()
{
    if (!m_model)
        return false;
    // Taken before the prompt opens, so the new folder goes into what the combo showed when the
    // command began. m_chosen is not touched here; the new folder reaches it through accept.
    const CVQISPtr parent = ComboFolder();
    std::wstring name;
    if (!parent || !AskFolderName(name))
        return false;
    CVQISPtr made;
    // Success needs both a true result and a folder in made, since its ID is used below.
    if (!CreateVirtualFolderUI(parent, made, name, kUserVirtualFolderIcon, m_viewModel.get()) || !made) {
        ShowAppWarning(FormatStringID(kNewFolderFailedText, name));
        return false;
    }
    try {
        CGenUITreeItemPtr parentNode;
        // The parent's children are reloaded first so that the new folder has a node for the
        // lookup that follows. A parent without a node skips only the reload.
        if (m_model->GetItem(CGenUITreeISImpl::MakeTreeItemKey(parent->GetID()), parentNode))
            m_combo->DropDownTree()->RefreshChildren(parentNode);
        CGenUITreeItemPtr node;
        VQVerify(m_model->GetItem(CGenUITreeISImpl::MakeTreeItemKey(made->GetID()), node));
        m_combo->SelectItem(node);
        m_combo->update();
        return true;
    } catch (const CVQError& error) {
        // Made, but not shown: the user can still pick it after opening the picker again.
        (void)CVQErrorGlobal::Store(error);
        return false;
    }
}

} // namespace QBUI
