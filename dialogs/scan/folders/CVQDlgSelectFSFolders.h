#pragma once
// The folder picker: the folder tree of the path to scan with tri-state check marks, in
// which the user marks the folders a scan or an update restricts itself to. The owner hands
// it the folders chosen before (marked at the start, the tree opened on the first of them;
// none marks the whole path) and takes the marked folders back after OK: the path alone
// when its top folder is marked, else the topmost marked folders in tree order. The
// system's pseudo file systems (/proc, /sys, /dev, /run) are never shown; a marked top
// folder that holds one of them gives the folders shown below it instead of itself, so
// that they stay out of the scan.
//
// A failure while collecting the marked folders keeps the dialog open with a warning: an
// empty list would silently stand for the whole drive.

#include "uifw/widgets/dialogs/CRKDialog.h"

#include <string>
#include <vector>

class QTreeWidgetItem;

namespace XTPExt {
class CShellSelectTreeCtrl;
}

namespace QBUI {

class CVQDlgSelectFSFolders : public CRKDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11167;
    static constexpr int kIdTree = 10234;
    static constexpr UINT kCheckBitmapId = 283;

    explicit CVQDlgSelectFSFolders(std::wstring rootPath, QWidget* parent = nullptr);
    ~CVQDlgSelectFSFolders() override;

    void SetFolders(std::vector<std::wstring> folders) { m_folders = std::move(folders); }
    const std::vector<std::wstring>& GetFolders() const { return m_folders; }
    XTPExt::CShellSelectTreeCtrl* Tree() const { return m_tree; }

    void accept() override;

protected:
    void OnInitDialog() override;
    // The marked folders; throws CVQError when they cannot be told.
    virtual std::vector<std::wstring> CollectFolders() const;

private:
    // The tree item of a folder below the root path, its ancestors opened on the way; null
    // when a component is missing.
    QTreeWidgetItem* LocateFolder(const std::wstring& folder);

    std::wstring m_rootPath;
    std::vector<std::wstring> m_folders;
    XTPExt::CShellSelectTreeCtrl* m_tree;
};

} // namespace QBUI
