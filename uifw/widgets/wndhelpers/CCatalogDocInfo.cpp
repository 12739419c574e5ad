/*
 * Runs the open and save dialogs for a catalogue and remembers the folder of the last choice.
 * BrowseOpen and BrowseSave both go through Browse, which starts in the folder from
 * GetBrowseStartFolder and after a choice hands the file's folder to SetInitialFolder. The chosen
 * path goes only to the caller; m_path changes only through SetPath.
 */
#include "uifw/widgets/wndhelpers/CCatalogDocInfo.h"

#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr const wchar_t* kLastOpenDBPath = L"LastOpenDBPath";

} // namespace

CCatalogDocInfo::CCatalogDocInfo(const CFileDlgFilter& filter, const std::wstring& pattern, CVQSettingsFilePtr settings)
    : m_filter(filter), m_settings(std::move(settings))
{
    // "*.vqdb" gives "vqdb" and "*.tar.gz" gives "gz"; a pattern without a dot is taken whole.
    const std::size_t dot = pattern.rfind(L'.');
    m_defaultExt = dot == std::wstring::npos ? pattern : pattern.substr(dot + 1);
}

std::wstring CCatalogDocInfo::GetBrowseStartFolder() const
{
    std::wstring folder;
    if (m_settings && m_settings->GetString(kLastOpenDBPath, folder))
        return folder;
    if (!m_defaultFolder.empty() && QFileInfo(QString::fromStdWString(m_defaultFolder)).isDir())
        return m_defaultFolder;
    // Qt answers an empty string when it cannot determine this location, hence the home folder as
    // the last resort.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents.toStdWString();
    return QDir::homePath().toStdWString();
}

void CCatalogDocInfo::SetInitialFolder(const std::wstring& folder)
{
    // Without a settings object nothing is remembered, and the next dialog falls back to the
    // default folders.
    if (m_settings)
        m_settings->SetString(kLastOpenDBPath, folder);
}

bool CCatalogDocInfo::Browse(bool save, std::wstring& path, const std::wstring& title)
{
    QFileDialog dialog(nullptr);
    if (!title.empty())
        dialog.setWindowTitle(QString::fromStdWString(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening may not.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt appends this to a typed name that has no extension: "Sales" becomes "Sales.vqdb".
    dialog.setDefaultSuffix(QString::fromStdWString(m_defaultExt));
    dialog.setNameFilters(m_filter.ToNameFilters());
    dialog.setDirectory(QString::fromStdWString(GetBrowseStartFolder()));
    // A cancelled dialog returns here, before the remembered folder is changed.
    if (!ExecFileDialogForPath(dialog, path))
        return false;
    SetInitialFolder(QFileInfo(QString::fromStdWString(path)).absolutePath().toStdWString());
    return true;
}

bool CCatalogDocInfo::BrowseOpen(std::wstring& path)
{
    return Browse(false, path);
}

bool CCatalogDocInfo::BrowseSave(bool alwaysAsk, std::wstring& path, const std::wstring& title)
{
    if (!alwaysAsk && !m_path.empty()) {
        path = m_path;
        return true;
    }
    return Browse(true, path, title);
}
