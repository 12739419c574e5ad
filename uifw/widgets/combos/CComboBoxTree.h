#pragma once
// A combo box whose drop-down is a generic tree: the user picks one item of a tree model.
// The closed combo shows the picked item (icon and text, drawn by the combo itself). In the
// drop-down a click on a node picks it, a click on its expand button only expands it, the
// node under the mouse is selected as the mouse moves, Enter picks the selected node and
// Escape closes without picking. On the closed combo Alt+Down opens the drop-down and the
// arrow keys step through the visible nodes.

#include "uifw/tree/CGenUITreeI.h"
#include "uifw/tree/CRKAppViewUICallbackI.h"

#include <QComboBox>

class CGenTreeCtrlCBImpl;

class CComboBoxTree : public QComboBox, public CRKAppViewUICallbackI {
public:
    explicit CComboBoxTree(QWidget* parent = nullptr);
    ~CComboBoxTree() override;

    static constexpr int kItemHeight = 16;
    static constexpr int kDefaultDropDownHeight = 100;

    // width below 1: the combo's width; height 0 or less: 100 pixels. Makes the drop-down
    // tree once; a second call only changes its size.
    void CreateDropDownTree(int width = 0, int height = 0);
    void SetRootItem(const QBUI::CGenUITreePtr& model);
    // Selects the item in the tree (loading the levels above it) and makes the tree's
    // selection the current item.
    void SelectItem(const QBUI::CGenUITreeItemPtr& item);
    // The current item; false when none was picked yet.
    bool GetSelection(QBUI::CGenUITreePtr& model, QBUI::SGenTreeKey& key) const;
    // Expands the model's items breadth first from its root, only the root with rootOnly.
    void ExpandTree(const QBUI::CGenUITreePtr& model, bool rootOnly);

    // The drop-down tree (null before CreateDropDownTree).
    CGenTreeCtrlCBImpl* DropDownTree() const { return m_tree; }
    bool IsDroppedDown() const;
    void ShowDropDown();
    void HideDropDown();

    void showPopup() override;
    void hidePopup() override;

    // Events of the drop-down tree.
    void OnSetFocus() override {}
    void OnKillFocus() override;
    void OnLButtonDown(UINT flags, SPoint point) override;
    void OnKeyDown(UINT /*key*/, UINT /*repeatCount*/, UINT /*flags*/) override {}
    bool PreTranslateMessage(const SMsg& msg) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetCurrent(const QBUI::CGenUITreePtr& model, const QBUI::SGenTreeKey& key);
    // Picks the tree's selection, closes the drop-down and gives the combo the focus.
    void CloseDropDown(bool pickSelection);
    // Moves the tree's selection to the next (or previous) visible node and picks it.
    void StepSelection(bool forward);
    // The item the face shows: the current one, else the tree's selection.
    QBUI::CGenUITreeItemPtr FaceItem() const;

    CGenTreeCtrlCBImpl* m_tree = nullptr;
    int m_dropWidth = 0;
    int m_dropHeight = kDefaultDropDownHeight;
    QBUI::CGenUITreePtr m_model;
    QBUI::CGenUITreePtr m_currentModel;
    QBUI::SGenTreeKey m_currentKey;
};
