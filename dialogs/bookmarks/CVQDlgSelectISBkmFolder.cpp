#include "dialogs/bookmarks/CVQDlgSelectISBkmFolder.h"

#include "catalog/module/CatalogGuids.h"
#include "core/errors/VQError.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/services/ItemCatalogModules.h"
#include "uifw/widgets/combos/CComboBoxTree.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "views/nav/trees/CGenUITreeISBkmFoldersImpl.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace QBUI {

CVQDlgSelectISBkmFolder::CVQDlgSelectISBkmFolder(const CVQCatalogPtr& catalog, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_combo(new CComboBoxTree(this)),
      m_openCheck(new QCheckBox(tr("&Open this folder afterwards"), this))
{
    VQVerifyNotNull(catalog.get());
    m_items = catalog->GetISModule();
    VQVerifyNotNull(m_items.get());
    m_bookmarks = VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders,
                                                                        IID_VQBkmFoldersCatModuleI);
    VQVerifyNotNull(m_bookmarks.get());

    setObjectName(QStringLiteral("selectBkmFolder"));
    qbui::SetWidgetId(m_combo, static_cast<int>(kFolderCombo));
    qbui::SetWidgetId(m_openCheck, static_cast<int>(kOpenFolderCheck));
    m_combo->setMinimumWidth(280);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(tr("&Folder:"), m_combo);
    form->addRow(QString(), m_openCheck);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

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
    m_chosen = root;
    m_combo->CreateDropDownTree();
    m_model = CGenUITreeISBkmFoldersImpl::Create(m_items, m_bookmarks, {}, nullptr);
    m_model->LoadBkmRoot();
    m_combo->SetRootItem(m_model);
    m_combo->ExpandTree(m_model, true);
    CGenUITreeItemPtr rootNode;
    VQVerify(m_model->GetItem(CGenUITreeISImpl::MakeTreeItemKey(root->GetID()), rootNode));
    m_combo->SelectItem(rootNode);
}

bool CVQDlgSelectISBkmFolder::UpdateData(bool save)
{
    // Also runs at idle time: only the check box and its member meet here.
    if (save)
        m_openFolder = m_openCheck->isChecked();
    else
        m_openCheck->setChecked(m_openFolder);
    return true;
}

void CVQDlgSelectISBkmFolder::accept()
{
    UpdateData(true);
    try {
        CGenUITreePtr model;
        SGenTreeKey key;
        CVQISPtr picked;
        if (m_model && m_combo->GetSelection(model, key) && model == m_model && m_model->GetISFromKey(key, picked) &&
            picked)
            m_chosen = picked;
    } catch (const CVQError&) {
        // The folder stays the one chosen before.
    }
    QDialog::accept();
}

} // namespace QBUI
