/*
 * Builds and runs the window shared by the category dialogs. The buttons and the tree's menu both
 * end in OnCommand, which passes the work to CVQISCategoriesCtrl; the control's manager collects
 * the edits until accept commits them. The first showEvent of a dialog with check boxes queues
 * LoadSelection, once the tree is filled. While a category of this dialog is dragged, the dialog
 * filters the application's events, so that Escape ends the drag and not the dialog. Derived
 * dialogs plug in through LoadSelection, RebuildSelection and OnCommitted.
 */
#include "dialogs/categories/CVQDlgISCtgBase.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/common/VQGuardedCommand.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "dialogs/categories/CVQISCtgDragTree.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/widgets/dialogs/VQDialogIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/dnd/CDragStartTV.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "views/list/dnd/CDragFeatureSupportISCtgDlgImpl.h"
#include "dialogs/categories/CVQISCategoriesCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr UINT kIconWarning = 32515;
constexpr UINT kIconQuestion = 32514;
constexpr int kAnswerYes = 6;

QPushButton* MakeButton(const char* text, UINT id, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    // A QDialog makes its push buttons auto-default, so Enter would press the one with the focus;
    // with that off, Enter does not start a new, rename or delete command.
    button->setAutoDefault(false);
    QBUI::SetWidgetId(button, static_cast<int>(id));
    return button;
}

// The dialog's drag support, which tells the dialog when a drag has begun.
class CCtgDlgDragSupport : public QBUI::CDragFeatureSupportISCtgDlgImpl {
public:
    CCtgDlgDragSupport(RKUIMFC::CDragDropControllerPtr controller, std::function<void()> started)
        : CDragFeatureSupportISCtgDlgImpl(std::move(controller)), m_started(std::move(started))
    {
    }
    void StartDrag(UINT mode, SPoint point) override
    {
        // The base class goes first, since the task asked for next shows whether a drag began.
        // Without a task m_started is not called and no event filter is installed.
        CDragFeatureSupportISCtgDlgImpl::StartDrag(mode, point);
        if (GetController()->GetDragTask())
            m_started();
    }

private:
    std::function<void()> m_started;
};

} // namespace

SCtgDialogEnv MakeCtgDialogEnv(std::shared_ptr<CVQCatalog> catalog)
{
    SCtgDialogEnv env;
    env.catalog = std::move(catalog);
    // Each part stays null when its source is missing: with an application but no engine, settings
    // are filled while uiCntx and dragDrop are not.
    if (CVQApp* app = GetApp()) {
        env.settings = app->GetAppSettings();
        if (const std::shared_ptr<CVQUIEngine> engine = app->GetUIEngine()) {
            env.uiCntx = engine->GetContextWindow();
            env.dragDrop = engine->GetDragDropController();
        }
    }
    return env;
}

CVQDlgISCtgBase::CVQDlgISCtgBase(SCtgDialogEnv env, QWidget* parent) : CVQDlgISCtgBase(std::move(env), false, parent) {}

CVQDlgISCtgBase::CVQDlgISCtgBase(SCtgDialogEnv env, bool checkBoxes, QWidget* parent)
    : CRKDialog(kTemplateId, parent), m_env(std::move(env)), m_checkBoxes(checkBoxes)
{
    setWindowTitle(QStringLiteral("Categories"));
    m_control = new CVQISCategoriesCtrl(m_env.uiCntx, m_env.catalog, checkBoxes, this);
    QBUI::SetWidgetId(m_control, static_cast<int>(kCtlTree));
    m_control->SetCommandHandler([this](UINT id) { OnCommand(id); });

    auto* create = MakeButton("&New", kBtnNew, this);
    m_rename = MakeButton("&Rename", kBtnRename, this);
    m_delete = MakeButton("&Delete", kBtnDelete, this);
    m_nestedBox = new QCheckBox(QStringLiteral("Include &nested items"), this);
    QBUI::SetWidgetId(m_nestedBox, static_cast<int>(kCtlNested));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QBUI::SetWidgetId(buttons->button(QDialogButtonBox::Ok), kIdOk);
    QBUI::SetWidgetId(buttons->button(QDialogButtonBox::Cancel), kIdCancel);

    auto* tools = new QHBoxLayout;
    tools->addWidget(create);
    tools->addWidget(m_rename);
    tools->addWidget(m_delete);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_control, 1);
    layout->addLayout(tools);
    layout->addWidget(m_nestedBox);
    layout->addWidget(buttons);
    resize(340, 380);

    connect(create, &QPushButton::clicked, this, [this] { OnCommand(CVQISCategoriesCtrl::kCmdNew); });
    connect(m_rename, &QPushButton::clicked, this, [this] { OnCommand(CVQISCategoriesCtrl::kCmdRename); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnCommand(CVQISCategoriesCtrl::kCmdDelete); });
    // clicked is not emitted by setChecked, unlike toggled: the setChecked calls in UpdateData and
    // OnNestedClicked therefore neither ask the question nor rebuild the selection.
    connect(m_nestedBox, &QCheckBox::clicked, this, [this] { OnNestedClicked(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CVQDlgISCtgBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CVQDlgISCtgBase::reject);
    connect(m_control, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
}

CVQDlgISCtgBase::~CVQDlgISCtgBase()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // A drag of this dialog's category ends before the tree goes.
    if (IsDragging())
        m_env.dragDrop->CancelDrag();
}

void CVQDlgISCtgBase::CreateDragSupport()
{
    if (!m_env.dragDrop || m_drag)
        return;
    m_dragTree = std::make_unique<CVQISCtgDragTree>(*m_control);
    m_drag = std::make_shared<CCtgDlgDragSupport>(m_env.dragDrop, [this] {
        // Installed after the controller's own watch, so that this one sees keys first.
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    });
    // m_drag gets a bare pointer, so m_dragTree must outlive its use. Members go in reverse order
    // of declaration: m_dragStart first, then m_drag, then m_dragTree.
    m_drag->SetCategoryTree(m_dragTree.get());
    m_dragStart = std::make_unique<RKUIMFC::CDragStartTV>();
    m_dragStart->HookWindow(m_control, m_drag);
}

bool CVQDlgISCtgBase::IsDragging() const
{
    // The controller may be running a drag that began elsewhere; only a task whose source is
    // m_drag belongs to this dialog.
    const RKUIMFC::CDragTaskPtr task = m_env.dragDrop ? m_env.dragDrop->GetDragTask() : nullptr;
    return task && m_drag && task->GetSource() == m_drag.get();
}

bool CVQDlgISCtgBase::eventFilter(QObject* watched, QEvent* event)
{
    // The filter takes itself off at the first event it sees after the drag has ended, however it
    // ended.
    if (!IsDragging()) {
        qApp->removeEventFilter(this);
        return CRKDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_env.dragDrop->CancelDrag();
        // Swallowed here: passed on, the key could reach the dialog, where Escape means reject.
        return true;
    }
    return CRKDialog::eventFilter(watched, event);
}

void CVQDlgISCtgBase::OnInitDialog()
{
    LocalizeDialogControls(this);
    SetCaptionFromTemplate();
    // The order matters: Init makes the manager that FillTree checks for, and the template's
    // caption is set before m_caption may replace it. The later OnSelectionChanged sets Rename and
    // Delete for the root, which FillTree has selected.
    m_control->Init();
    m_processNested = m_env.settings && m_env.settings->m_bProcessNestedCategories;
    m_control->FillTree();
    m_nestedBox->setEnabled(IsNestedOptionAvailable());
    if (!m_caption.empty())
        setWindowTitle(QString::fromStdWString(m_caption));
    CreateDragSupport();
    OnSelectionChanged();
    CRKDialog::OnInitDialog();
}

bool CVQDlgISCtgBase::UpdateData(bool save)
{
    if (save)
        m_processNested = m_nestedBox->isChecked();
    else
        m_nestedBox->setChecked(m_processNested);
    return true;
}

void CVQDlgISCtgBase::showEvent(QShowEvent* event)
{
    CRKDialog::showEvent(event);
    // m_loadPosted keeps a dialog that is hidden and shown again from loading the starting
    // selection over the user's checks. The timer is bound to this dialog, so it does not fire
    // once the dialog is destroyed.
    if (m_checkBoxes && !m_loadPosted) {
        // The first selection is worked out once the dialog is on the screen.
        m_loadPosted = true;
        QTimer::singleShot(0, this, [this] {
            QBUI::GuardedCommand(L"CVQDlgISCtgBase::LoadSelection", [this] { LoadSelection(); });
        });
    }
}

void CVQDlgISCtgBase::OnCommand(UINT id)
{
    QBUI::GuardedCommand(L"CVQDlgISCtgBase::OnCommand", [this, id] {
        switch (id) {
        case CVQISCategoriesCtrl::kCmdNew:
            m_control->AddNewCategory();
            break;
        case CVQISCategoriesCtrl::kCmdRename:
            m_control->EditSelectedLabel();
            break;
        case CVQISCategoriesCtrl::kCmdDelete:
            m_control->DeleteSelectedCategory();
            break;
        default:
            break;
        }
    });
}

void CVQDlgISCtgBase::OnSelectionChanged()
{
    const HCTGNODE node = m_control->GetSelectedNode();
    // The root has no parent and cannot be renamed or deleted; for it, or with nothing selected,
    // both buttons are off.
    const bool below = node != 0 && m_control->GetParentNode(node) != 0;
    m_rename->setEnabled(below);
    m_delete->setEnabled(below);
}

void CVQDlgISCtgBase::OnNestedClicked()
{
    QBUI::GuardedCommand(L"CVQDlgISCtgBase::OnNestedClicked", [this] {
        const bool checked = m_nestedBox->isChecked();
        // Only switching the option on asks. A refusal clears the box again and leaves before
        // RebuildSelection, so the selection stays as it was.
        if (checked) {
            const std::wstring text = LoadResStringOrThrow(kIdsAskNested);
            if (ShowTaskMessageBox(this, text, {}, GetUICntxFactoryHolder().GetAppTitle(), TASKBOX_OK_CANCEL,
                                   kIconWarning) != kIdOk) {
                m_nestedBox->setChecked(false);
                return;
            }
        }
        RebuildSelection(checked);
    });
}

void CVQDlgISCtgBase::StoreNestedOption() const
{
    if (m_env.settings)
        m_env.settings->m_bProcessNestedCategories = m_nestedBox->isChecked();
}

void CVQDlgISCtgBase::accept()
{
    if (!UpdateData(true))
        return;
    QBUI::GuardedCommand(L"CVQDlgISCtgBase::OnOK", [this] {
        // Commit comes before OnCommitted so that categories made in the dialog are real ones when
        // a derived class collects them. An exception on the way skips QDialog::accept, and the
        // dialog stays open.
        m_failedEdits = m_control->GetManager().Commit();
        StoreNestedOption();
        OnCommitted();
        QDialog::accept();
        if (m_failedEdits != 0) {
            // The edits that went through stay; the user learns how many did not.
            std::wstring text = LoadResStringOrThrow(kIdsEditsFailed);
            // With 2 failed edits the first %1 of the text becomes 2; a text without %1 is shown
            // as it is. The dialog is closed by now, so the warning belongs to the parent window.
            if (const auto at = text.find(L"%1"); at != std::wstring::npos)
                text.replace(at, 2, std::to_wstring(m_failedEdits));
            ShowTaskMessageBox(parentWidget(), text, {}, GetUICntxFactoryHolder().GetAppTitle(), TASKBOX_OK,
                               kIconWarning);
        }
    });
}

void CVQDlgISCtgBase::reject()
{
    if (IsDragging()) {
        m_env.dragDrop->CancelDrag();
        return;
    }
    QBUI::GuardedCommand(L"CVQDlgISCtgBase::OnCancel", [this] {
        // Without edits there is no question. Any answer but yes returns before the option is
        // stored and keeps the journal.
        if (m_control->GetManager().IsModified() &&
            ShowTaskMessageBox(this, LoadResStringOrThrow(kIdsAskDiscard), {}, GetUICntxFactoryHolder().GetAppTitle(),
                               TASKBOX_YES_NO, kIconQuestion) != kAnswerYes)
            return;
        StoreNestedOption();
        QDialog::reject();
    });
}
