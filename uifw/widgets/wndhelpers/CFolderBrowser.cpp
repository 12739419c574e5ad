/*
 * Lets the user pick a folder in a Qt file dialog that a validator can hold open. Browse sets up
 * the dialog from the stored texts and start path and runs it through ExecFileDialogForPath. When
 * the user confirms, the dialog's accept asks the validator and closes only if it agrees.
 */
#include "uifw/widgets/wndhelpers/CFolderBrowser.h"

#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace {

class CValidatingFolderDialog : public QFileDialog {
public:
    CValidatingFolderDialog(QWidget* owner, CVQValidatePathPtr validator)
        : QFileDialog(owner), m_validator(std::move(validator))
    {
    }

    void accept() override
    {
        // The folder the dialog would answer: what the user typed or picked.
        const QStringList chosen = selectedFiles();
        const QString path = chosen.isEmpty() ? QString() : chosen.front();
        // Returning without the base accept leaves the dialog open for another choice. An empty
        // selection reaches the validator as an empty path; without a validator the choice goes
        // straight to Qt.
        if (m_validator && !m_validator->IsValid(path.toStdWString()))
            return;
        QFileDialog::accept();
    }

private:
    CVQValidatePathPtr m_validator;
};

} // namespace

CFolderBrowser::CFolderBrowser(QWidget* owner, std::wstring title, std::wstring statusText, std::wstring selectionPath,
                               CVQValidatePathPtr validator)
    : m_owner(owner), m_title(std::move(title)), m_statusText(std::move(statusText)),
      m_selectionPath(std::move(selectionPath)), m_validator(std::move(validator))
{
}

bool CFolderBrowser::Browse(std::wstring& folder)
{
    CValidatingFolderDialog dialog(m_owner, m_validator);
    // Set before layout() is used below: the grid that takes the status label belongs to Qt's own
    // dialog.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(QString::fromStdWString(m_title));
    if (!m_statusText.empty()) {
        auto* status = new QLabel(QString::fromStdWString(m_statusText), &dialog);
        status->setObjectName(QStringLiteral("statusText"));
        // Keeps Qt from reading markup in the text, so "<b>" is shown as typed.
        status->setTextFormat(Qt::PlainText);
        // The label gets a new last row across all columns (-1): in a grid of 4 rows, numbered 0
        // to 3, it goes into row 4.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(status, grid->rowCount(), 0, 1, -1);
    }
    if (!m_selectionPath.empty()) {
        const QString selection = QString::fromStdWString(m_selectionPath);
        dialog.setDirectory(selection);
        dialog.selectFile(selection);
    }
    return ExecFileDialogForPath(dialog, folder);
}
