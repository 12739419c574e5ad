#pragma once
// Which categories a set of catalogue items carries: for each category, whether every item,
// some of them or none has it (the selection the assignment dialog starts from), and the
// assignment of the user's changes back to the items. With the nested option the items'
// descendants count too; an item reached twice (a folder and an item below it both in the
// set) counts once.
//
// No toolkit: the assignment dialog runs it on the GUI thread or on a worker, one thread at
// a time, and shows what it answers on the GUI thread.

#include "model/categories/CVQISCtgColWeak.h"
#include "model/collections/CVQISCol.h"
#include "dialogs/categories/ESelectionValue.h"

#include <cstddef>
#include <functional>
#include <memory>

class CVQISCtgSelInfoBuilder {
public:
    explicit CVQISCtgSelInfoBuilder(std::shared_ptr<const CVQISCol> items);

    // Takes effect on the next Build or AssignChanges.
    void SetProcessNested(bool nested) { m_processNested = nested; }
    bool GetProcessNested() const { return m_processNested; }

    // svSelected for the categories every item has, svPartial for those some have; those no
    // item has are absent. A failing item read raises CVQError.
    std::shared_ptr<CtgSelectionMap> Build();
    // The items Build or AssignChanges looked at last.
    std::size_t GetProcessedCount() const { return m_processed; }

    // Adds each added category to the items that lack it and removes each removed one from
    // those that have it; an item is written only when it changed. The number of items
    // written. Raises CVQError at the first item that fails; those before it keep their
    // changes.
    std::size_t AssignChanges(const CVQISCtgColWeak& added, const CVQISCtgColWeak& removed);

private:
    // The items, then (nested option on) their descendants, each once.
    void ForEachItem(const std::function<void(const CVQISPtr&)>& visit);
    void CollectNested();

    std::size_t m_processed = 0;
    bool m_processNested = false;
    bool m_nestedCollected = false;
    std::shared_ptr<CVQISCol> m_nested = std::make_shared<CVQISCol>();
    std::shared_ptr<const CVQISCol> m_items;
};
