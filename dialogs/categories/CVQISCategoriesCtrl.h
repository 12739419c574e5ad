#pragma once
// The tree of the category dialogs: the catalogue's categories under one root node, which
// the user creates, renames, deletes and moves, and, in the dialogs that choose categories,
// a three-state check box on each category (state pictures 117 unselected, 118 selected,
// 119 partly selected). Every edit goes to the virtual category manager and reaches the
// catalogue only through its Commit, when the dialog is confirmed. Siblings stay sorted by
// name without regard to case.
//
// GUI thread only: a worker that works out a selection hands its map to the GUI thread,
// which sets it (SetSelectionValues and ClearSelectionValues check the thread).

#include "core/uicontext/CVQUICntxI.h"
#include "model/categories/CVQISCtgColWeak.h"
#include "dialogs/categories/CVQVirtualISCtgMngr.h"
#include "dialogs/categories/ESelectionValue.h"

#include <QTreeWidget>

#include <functional>
#include <memory>
#include <unordered_map>

class CVQCatalog;

class CVQISCategoriesCtrl : public QTreeWidget {
public:
    // Commands of the control's menu, handled by the dialog.
    static constexpr UINT kCmdNew = 702;
    static constexpr UINT kCmdRename = 703;
    static constexpr UINT kCmdDelete = 704;
    static constexpr UINT kMenuId = 11307;
    // Strings: the root's text, a new category's name, the delete question, a refused name.
    static constexpr UINT kIdsRoot = 5141;
    static constexpr UINT kIdsNewCategory = 5142;
    static constexpr UINT kIdsAskDelete = 5144;
    static constexpr UINT kIdsNameRefused = 7119;
    // The Yes/No question of the UI context's questioner.
    static constexpr UINT kQuestionYesNo = 2;
    // Icons of the state pictures.
    static constexpr UINT kIconUnselected = 117;
    static constexpr UINT kIconSelected = 118;
    static constexpr UINT kIconPartial = 119;

    CVQISCategoriesCtrl(CVQUICntxPtr uiCntx, std::shared_ptr<CVQCatalog> catalog, bool checkBoxes,
                        QWidget* parent = nullptr);
    ~CVQISCategoriesCtrl() override;

    // The manager over the catalogue's categories module, and the state pictures.
    void Init();
    // The root node (selected) and every category below it, each recorded in the manager.
    void FillTree();
    CVQVirtualISCtgMngr& GetManager() { return *m_manager; }
    bool HasCheckBoxes() const { return m_checkBoxes; }
    // The dialog's handler of the menu's commands.
    void SetCommandHandler(std::function<void(UINT)> handler) { m_onCommand = std::move(handler); }

    HCTGNODE GetRootNode() const { return m_root; }
    HCTGNODE GetSelectedNode() const;
    HCTGNODE GetParentNode(HCTGNODE node) const;
    std::vector<HCTGNODE> GetChildNodes(HCTGNODE node) const;
    QTreeWidgetItem* ItemOf(HCTGNODE node) const;
    HCTGNODE NodeOf(const QTreeWidgetItem* item) const;
    std::wstring GetNodeText(HCTGNODE node) const;
    void SelectNode(HCTGNODE node);

    ESelectionValue GetSelectionValue(HCTGNODE node) const;
    // Values outside 0 to 3 are ignored.
    void SetSelectionValue(HCTGNODE node, int value);
    // Selected becomes unselected, unselected and partial become selected; the root keeps
    // its none. The new value.
    ESelectionValue ToggleSelectionValue(HCTGNODE node);
    // Every ancestor below the root takes the value.
    void SetAncestorsValue(HCTGNODE node, ESelectionValue value);
    void SetSelectionValues(std::shared_ptr<const CtgSelectionMap> values);
    void ClearSelectionValues();
    // After the manager's Commit: categories checked that were not all selected before
    // (added), and categories unchecked that some items had (removed).
    void GetChanges(CVQISCtgColWeak& added, CVQISCtgColWeak& removed);

    void AddNewCategory();
    std::wstring MakeUniqueName(HCTGNODE parent) const;
    void EditSelectedLabel();
    void DeleteSelectedCategory();
    // Insert: a sibling of the selected category; Shift+Insert (child true): a child.
    void AddSiblingOrChild(bool child);
    // The end of label editing: false (the text is refused) for a cancelled edit, an empty
    // text, a name IsValidObjectName refuses or a sibling's name in any case.
    bool OnEndLabelEdit(HCTGNODE node, const std::wstring& text);

    // The drag gesture's operations, by record ids of the manager.
    bool GetIdByHandle(HCTGNODE node, ULONGLONG& id) const { return m_manager->GetIdByHandle(node, id); }
    bool GetHandleById(ULONGLONG id, HCTGNODE& node) const { return m_manager->GetHandleById(id, node); }
    void SetDropHighlightById(ULONGLONG id, bool on);
    bool IsDropHighlighted(HCTGNODE node) const;
    bool CanDragCategory(ULONGLONG id) const;
    void MoveCategoryNode(ULONGLONG id, ULONGLONG newParentId);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    HCTGNODE InsertNode(const std::wstring& text, HCTGNODE parent);
    void DeleteNode(HCTGNODE node);
    void CollectDescendants(HCTGNODE node, std::vector<HCTGNODE>& nodes) const;
    // Re-sorts the node's children by name without case (the queued call after a rename).
    void SortChildren(HCTGNODE node);
    void PostSortChildren(HCTGNODE node);
    HCTGNODE CopySubtree(HCTGNODE node, HCTGNODE newParent);
    HCTGNODE CopyNode(HCTGNODE node, HCTGNODE newParent);
    void ShowStatePicture(QTreeWidgetItem* item, ESelectionValue value);
    bool IsOnStateIcon(const QTreeWidgetItem* item, QPoint point) const;
    void ToggleWithShift(HCTGNODE node, bool shift);
    void ShowMenu(HCTGNODE node, QPoint globalPoint);
    static void CheckGuiThread();

    CVQUICntxPtr m_uiCntx;
    std::shared_ptr<CVQCatalog> m_catalog;
    std::shared_ptr<CVQVirtualISCtgMngr> m_manager;
    bool m_checkBoxes;
    std::shared_ptr<const CtgSelectionMap> m_values;
    QIcon m_statePictures[4];
    std::function<void(UINT)> m_onCommand;
    std::unordered_map<HCTGNODE, QTreeWidgetItem*> m_items;
    HCTGNODE m_nextNode = 1;
    HCTGNODE m_root = 0;
};
