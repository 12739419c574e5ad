/*
 * Asks the user for a file or folder whose medium is not reachable and ends with the path where it
 * was found. Two ways lead to a resolved end: a mounted volume that turns out to hold the item, or
 * a path picked by hand. Both store the path and set the resolved flag before the dialog is done,
 * because RunPathAccessDialog reads the two after exec returns. Cancel, Esc and closing the window
 * clear the flag instead. RunPathAccessDialog makes, runs and destroys the dialog on the GUI
 * thread and carries the result back to the calling thread.
 */
#include "app/shell/items/CVQDlgPathAccessBase.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "model/access/ISLocate.h"
#include "model/origins/InfOriginHelpers.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "uifw/widgets/dialogs/VQDialogTexts.h"
#include "uifw/widgets/drives/CMountTableWatcher.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "uifw/widgets/wndhelpers/CFolderBrowser.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace QBUI {

namespace {

// Captions of the static texts beside the values.
constexpr UINT kLabelCaption = 825;
constexpr UINT kSerialCaption = 826;
constexpr UINT kOwnerCaption = 827;

// The volume that takes the item's place: the same serial, label and kind of drive.
constexpr DWORD kArrivedVolumeFlags = kCmpOriginSerial | kCmpOriginLabel | kCmpOriginDriveKind;

// The pattern of a filter entry: "*" and the extension. "*.*" means every file, as it does
// where catalogues are made on Windows, and not only names with a dot.
QString FilterPattern(const std::wstring& extension)
{
    // The extension brings its own dot: ".jpg" gives "*.jpg", while ".*" gives "*.*" and so
    // becomes "*".
    const QString pattern = QStringLiteral("*") + QString::fromStdWString(extension);
    return pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
}

} // namespace

CVQDlgPathAccessBase::CVQDlgPathAccessBase(UINT templateId, CVQInfOriginPtr origin, std::wstring path,
                                           std::wstring ownerName, CCmdISAccessI::EMode mode, QWidget* parent,
                                           const std::string& mountTable)
    : CRKDialog(templateId, parent), m_origin(std::move(origin)), m_path(std::move(path)),
      m_ownerName(std::move(ownerName)), m_mode(mode), m_prompt(new QLabel(this)), m_locate(new QPushButton(this)),
      m_buttonColumn(new QVBoxLayout)
{
    // Checks the member, as the parameter was emptied by the move. The origin is read just below
    // and again whenever a volume arrives.
    VQVerifyNotNull(m_origin.get());
    m_serialText = m_origin->GetSerialText();
    m_label = m_origin->GetLabel();
    m_driveType = m_origin->GetDriveKind();
    setObjectName(QStringLiteral("pathAccess"));
    setModal(true);

    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_prompt->setMinimumWidth(360);
    QBUI::SetWidgetId(m_prompt, static_cast<int>(kPromptText));
    auto* form = new QFormLayout;
    m_labelText = AddCaptionedValue(form, this, kLabelCaption, kLabelText);
    m_serialLabel = AddCaptionedValue(form, this, kSerialCaption, kSerialText);
    m_ownerText = AddCaptionedValue(form, this, kOwnerCaption, kOwnerText);

    m_locate->setText(QStringLiteral("&Locate..."));
    QBUI::SetWidgetId(m_locate, static_cast<int>(kLocateButton));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them; here and for Cancel this is turned off.
    m_locate->setAutoDefault(false);
    connect(m_locate, &QPushButton::clicked, this, &CVQDlgPathAccessBase::LocateManually);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    QBUI::SetWidgetId(cancel, QBUI::kIdCancel);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { EndUnresolved(QBUI::kIdCancel); });

    m_buttonColumn->addWidget(m_locate);
    m_buttonColumn->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addWidget(m_prompt);
    body->addLayout(form);
    body->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(m_buttonColumn);
    // Added after the stretch, so Cancel stays at the bottom of the column while Locate stays at
    // the top.
    m_buttonColumn->addWidget(cancel);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Owned by the dialog, so the watching ends with it and the captured this stays valid.
    auto* mounts = new RKUIMFC::CMountTableWatcher(this, mountTable);
    connect(mounts, &RKUIMFC::CMountTableWatcher::MountsChanged, this, [this](const qbdrv::SMountChanges& changes) {
        // A change that only removes mounts cannot make the item reachable, so it starts no
        // search.
        if (!changes.arrived.empty())
            OnVolumeArrived();
    });
}

CVQDlgPathAccessBase::~CVQDlgPathAccessBase() = default;

void CVQDlgPathAccessBase::OnInitDialog()
{
    CRKDialog::OnInitDialog();
    LocalizeDialogControls(this);
    // Any mode other than folder gets the file caption and the file prompt.
    const bool folder = m_mode == CCmdISAccessI::kModeFolder;
    std::wstring caption;
    if (LoadResString(folder ? kFolderCaption : kFileCaption, caption))
        setWindowTitle(QString::fromStdWString(caption));
    m_labelText->setText(QString::fromStdWString(m_label));
    m_serialLabel->setText(QString::fromStdWString(m_serialText));
    m_ownerText->setText(QString::fromStdWString(m_ownerName));
    m_prompt->setText(QString::fromStdWString(FormatStringID(folder ? kFolderPrompt : kFilePrompt, m_path)));
    // A wrapped text does not tell a window's layout its height: give it the lines it needs
    // at its narrowest.
    m_prompt->setMinimumHeight(m_prompt->heightForWidth(m_prompt->minimumWidth()));
    adjustSize();
}

// Leaves the dialog open when the new volume does not hold the item, so the user can try another
// medium.
void CVQDlgPathAccessBase::OnVolumeArrived()
{
    if (TryResolveArrivedVolume())
        done(QBUI::kIdOk);
}

bool CVQDlgPathAccessBase::TryResolveArrivedVolume()
{
    std::wstring found;
    // The recorded path is tried first, for a medium that is back in its old place; only then are
    // the other drives searched for a volume that matches by serial, label and kind.
    if (IsFileOnOriginMedium(*m_origin, m_path))
        found = m_path;
    else if (!FindFileOnOtherDrives(*m_origin, m_path, kArrivedVolumeFlags, found))
        return false;
    // Only records the result; ending the dialog is left to the caller. A failed search returns
    // earlier and changes neither field.
    m_resolvedPath = std::move(found);
    m_resolved = true;
    return true;
}

void CVQDlgPathAccessBase::LocateManually()
{
    std::wstring path;
    bool chosen = false;
    // Loading the filter or title strings can throw, and an exception must not leave a slot called
    // by Qt. It is logged and treated as no choice.
    try {
        if (m_mode == CCmdISAccessI::kModeFile)
            chosen = LocateFile(path);
        else if (m_mode == CCmdISAccessI::kModeFolder)
            chosen = LocateFolder(path);
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQDlgPathAccessBase::LocateManually", error);
        chosen = false;
    }
    // A cancelled or empty choice keeps the prompt open, so the user can locate again, insert the
    // medium or cancel.
    if (chosen && !path.empty())
        EndResolved(path);
}

bool CVQDlgPathAccessBase::LocateFile(std::wstring& path)
{
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Keeps the path of a symbolic link as the user picked it instead of replacing it with the
    // link's target.
    dialog.setOption(QFileDialog::DontResolveSymlinks, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QString name = QString::fromStdWString(LoadResStringOrThrow(kFilterName));
    const QString pattern = FilterPattern(LoadResStringOrThrow(kFilterExtension));
    dialog.setNameFilter(name + QStringLiteral(" (") + pattern + QStringLiteral(")"));
    // Offers the name of the wanted file, without its folder, as the starting choice.
    dialog.selectFile(QString::fromStdWString(PathGetFileName(m_path)));
    return ExecFileDialogForPath(dialog, path);
}

bool CVQDlgPathAccessBase::LocateFolder(std::wstring& path)
{
    CFolderBrowser browser(QApplication::activeWindow(), FormatStringID(kFolderBrowseTitle, m_path));
    return browser.Browse(path);
}

void CVQDlgPathAccessBase::EndResolved(const std::wstring& path)
{
    m_resolvedPath = path;
    m_resolved = true;
    done(QBUI::kIdOk);
}

void CVQDlgPathAccessBase::EndUnresolved(int code)
{
    m_resolved = false;
    done(code);
}

// QDialog sends Esc and the closing of the window here; the override gives them the same end code
// and cleared flag as the Cancel button.
void CVQDlgPathAccessBase::reject()
{
    EndUnresolved(QBUI::kIdCancel);
}

bool RunPathAccessDialog(const PathAccessDialogMaker& make, int& endCode, std::wstring& reachedPath)
{
    // These starting values make a dialog that never ran count as cancelled and unresolved.
    bool resolved = false;
    int code = QBUI::kIdCancel;
    std::wstring path;
    RunBoxOnGuiThread(L"The item-access prompt", [&] {
        // Made inside the call because widgets may only be created and destroyed on the GUI
        // thread. The results are copied out before the dialog is destroyed at the end of the
        // block.
        const std::unique_ptr<CVQDlgPathAccessBase> dialog = make(QApplication::activeWindow());
        code = dialog->exec();
        resolved = dialog->IsResolved();
        path = dialog->GetResolvedPath();
    });
    // Set even without a path, since the caller needs the code to tell the unresolved endings
    // apart; reachedPath is written only on success.
    endCode = code;
    if (!resolved)
        return false;
    reachedPath = std::move(path);
    return true;
}

} // namespace QBUI
