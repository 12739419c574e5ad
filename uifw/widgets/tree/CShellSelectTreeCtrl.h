#pragma once
// A folder tree with tri-state check marks: the user marks the folders of a drive that a
// scan restricts itself to. The only top node is the root folder; a folder's subfolders
// are read when it is first opened. A node's check state is 0 (none yet), 1 unchecked,
// 2 checked or 3 partly checked (its children differ). Setting a state sets it on every
// loaded node below and settles the nodes above; folders read later take their parent's
// state. A click on the state image or the space bar toggles a node between checked and
// unchecked. A filter may keep folders out of the tree.

#include "platform/win/WinTypes.h"

#include <QPixmap>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace XTPExt {

class CShellSelectTreeCtrl : public QTreeWidget {
public:
    enum : int { kStateNone = 0, kStateUnchecked = 1, kStateChecked = 2, kStatePartial = 3 };
    // Width of one state image of the check-mark bitmap.
    static constexpr int kStateImageWidth = 16;

    explicit CShellSelectTreeCtrl(QWidget* parent = nullptr);

    // Loads the bitmap of the common module whose 16-pixel wide pictures are the state
    // images, magenta being transparent (CVQRCError when it is missing).
    void SetCheckBitmap(UINT id);
    // Shows the folder as the only top node and reads its subfolders.
    void SetRootPath(const std::wstring& path);
    // Folders for which it answers false are never shown (set before SetRootPath).
    void SetFolderFilter(std::function<bool(const std::wstring& path)> shown) { m_shown = std::move(shown); }
    // Whether a subfolder of the root was left out by the filter.
    bool HasHiddenBelowRoot() const { return m_hiddenBelowRoot; }

    QTreeWidgetItem* RootItem() const { return topLevelItem(0); }
    int GetCheckState(const QTreeWidgetItem* item) const;
    void SetCheckState(QTreeWidgetItem* item, int state);
    // Checked becomes unchecked, any other state checked.
    void ToggleCheck(QTreeWidgetItem* item);
    std::wstring GetFolderPath(const QTreeWidgetItem* item) const;
    // Reads the item's subfolders unless they were read already.
    void LoadChildren(QTreeWidgetItem* item);
    bool IsLoaded(const QTreeWidgetItem* item) const;

    // The topmost checked folders in tree order: a checked node stands for everything below
    // it, a partly checked one is looked into.
    void GetCheckedFolders(std::vector<std::wstring>& folders) const;
    bool IsRootChecked() const;

    // The state image drawn for a state; null for none.
    const QPixmap* StateImage(int state) const;
    // True when a point of the viewport lies on the item's state image.
    bool IsOnStateImage(const QTreeWidgetItem* item, QPoint point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetStateOnly(QTreeWidgetItem* item, int state);
    QTreeWidgetItem* AddFolder(QTreeWidgetItem* parent, std::wstring path, const QString& text);

    std::vector<QPixmap> m_stateImages;
    QIcon m_folderIcon;
    std::function<bool(const std::wstring& path)> m_shown;
    bool m_hiddenBelowRoot = false;
};

}  // namespace XTPExt
