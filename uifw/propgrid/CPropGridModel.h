#pragma once
// The content of a property grid, without a toolkit: categories named by their string id,
// in the order of their first item, each with its items; which categories are expanded and
// which item is selected. Items of one category id go to that one category, whatever was
// added in between. The window shows the model and is told when its content changed; an
// update (BeginUpdate / EndUpdate, or CPropertyGridUpdateGuard) tells it once at the end.
//
// Expansion and selection outlive a reset of the content: a category keeps its expansion
// by id, and the selection comes back on the item of the same category and caption.

#include "uifw/propgrid/CPropGridItem.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace QBUI {

class CPropGridModel {
public:
    struct SCategory {
        UINT id = 0;
        std::wstring caption;
        std::vector<CPropGridItemPtr> items;
    };

    CPropGridModel() = default;
    CPropGridModel(const CPropGridModel&) = delete;
    CPropGridModel& operator=(const CPropGridModel&) = delete;

    // Appends the item to the category of that string id; a new category takes the text of
    // that language string as its caption (the number when there is none), expanded unless
    // one of that id was collapsed before.
    void AddItem(UINT categoryId, CPropGridItemPtr item);
    const std::vector<SCategory>& GetCategories() const { return m_categories; }
    // The first item of that id (check boxes of a group included); null when none.
    CPropGridItemPtr FindItem(UINT id) const;

    // Starts an update; with reset the content goes (expansion and selection stay). The
    // window hears of the content when the outermost update ends.
    void BeginUpdate(bool reset);
    void EndUpdate();
    bool IsUpdating() const { return m_updates > 0; }

    bool IsExpanded(UINT categoryId) const;
    void SetExpanded(UINT categoryId, bool expanded);

    // Null when nothing is selected, or when the selected item is not in the content.
    CPropGridItemPtr GetSelected() const;
    // The item must be in the content (or null for none).
    void SetSelected(const CPropGridItemPtr& item);

    // Called when the content changed (after an update, or an item added outside one).
    void SetContentListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    struct SSelection {
        UINT categoryId = 0;
        std::wstring caption;
        bool set = false;
    };

    void ContentChanged();

    std::vector<SCategory> m_categories;
    std::map<UINT, bool> m_expanded;
    SSelection m_selected;
    int m_updates = 0;
    bool m_changedInUpdate = false;
    std::function<void()> m_listener;
};

// Resets the grid's content for the life of the guard; expansion and selection come back
// with the new content when it ends.
class CPropertyGridUpdateGuard {
public:
    explicit CPropertyGridUpdateGuard(CPropGridModel& model) : m_model(model) { m_model.BeginUpdate(true); }
    ~CPropertyGridUpdateGuard() { m_model.EndUpdate(); }
    CPropertyGridUpdateGuard(const CPropertyGridUpdateGuard&) = delete;
    CPropertyGridUpdateGuard& operator=(const CPropertyGridUpdateGuard&) = delete;

private:
    CPropGridModel& m_model;
};

} // namespace QBUI
