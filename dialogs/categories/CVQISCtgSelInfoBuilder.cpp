/*
 * Merges the category lists of a set of items into one selection map, and writes category changes
 * back to the same items. Build and AssignChanges both run through ForEachItem, so they agree on
 * which items count and on the processed count. Descendants are gathered on the first run that
 * needs them and kept for later runs, so a selection read and the assignment after it cover the
 * same nested items.
 */
#include "dialogs/categories/CVQISCtgSelInfoBuilder.h"

#include "core/errors/VQError.h"
#include "model/categories/CISCtgIconHelper.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"

#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The live categories of a collection, in its order.
std::vector<CVQISCategoryPtr> LiveCategories(const CVQISCtgColWeak& collection)
{
    // Reset and Next run on a copy, so the walk does not involve the caller's const collection.
    CVQISCtgColWeak copy = collection;
    std::vector<CVQISCategoryPtr> categories;
    categories.reserve(copy.GetCount());
    copy.Reset();
    CVQISCategoryPtr category;
    while (copy.Next(category)) {
        if (category)
            categories.push_back(category);
    }
    return categories;
}

} // namespace

CVQISCtgSelInfoBuilder::CVQISCtgSelInfoBuilder(std::shared_ptr<const CVQISCol> items)
    : m_items(items ? std::move(items) : std::make_shared<const CVQISCol>())
{
}

void CVQISCtgSelInfoBuilder::CollectNested()
{
    if (m_nestedCollected)
        return;
    // Every item counts once: a selected item below another selected one, and the
    // descendants the two share, are skipped the second time they are met.
    std::unordered_set<ULONGLONG> met;
    // Seeding with the selected ids keeps those items out of the nested list. With folder 1 and
    // its child 2 selected, and 3 also below 1, walking 1 rejects 2 and adds 3.
    for (const CVQISPtr& item : *m_items)
        met.insert(item->GetID());
    auto nested = std::make_shared<CVQISCol>();
    CVQHorISTreeWalkerImpl walker;
    for (const CVQISPtr& item : *m_items) {
        walker.Start(item, true);
        while (CVQISPtr descendant = walker.GetNext()) {
            if (met.insert(descendant->GetID()).second)
                nested->Add(descendant);
        }
    }
    // Stored after the whole walk, so an error on the way leaves no partial list marked as
    // collected.
    m_nested = std::move(nested);
    m_nestedCollected = true;
}

void CVQISCtgSelInfoBuilder::ForEachItem(const std::function<void(const CVQISPtr&)>& visit)
{
    m_processed = 0;
    std::unordered_set<ULONGLONG> seen;
    for (const CVQISPtr& item : *m_items) {
        // The same item selected twice counts once.
        if (!seen.insert(item->GetID()).second)
            continue;
        visit(item);
        // Counted after the visit returns, so an item whose visit raises is not included.
        ++m_processed;
    }
    if (!m_processNested)
        return;
    CollectNested();
    for (const CVQISPtr& item : *m_nested) {
        visit(item);
        ++m_processed;
    }
}

std::shared_ptr<CtgSelectionMap> CVQISCtgSelInfoBuilder::Build()
{
    auto map = std::make_shared<CtgSelectionMap>();
    bool first = true;
    ForEachItem([&](const CVQISPtr& item) {
        const std::shared_ptr<CVQISCtgColWeak> own = CISCtgIconHelper(item).GetCategories();
        const std::vector<CVQISCategoryPtr> categories = own ? LiveCategories(*own) : std::vector<CVQISCategoryPtr>();
        // The first item sets the candidates for svSelected; a category it lacks can reach
        // svPartial at best. Items with {A, B}, {B, C} and {B} give A and B selected, then A and C
        // partial with B selected, and the third changes nothing.
        if (first) {
            for (const CVQISCategoryPtr& category : categories)
                (*map)[category] = svSelected;
            first = false;
            return;
        }
        for (const CVQISCategoryPtr& category : categories)
            map->emplace(category, svPartial); // kept as it is when present
        for (auto& [category, value] : *map) {
            const CVQISCategoryPtr live = category.lock();
            // A missing category list counts as having no categories, so it lowers every selected
            // entry to partial.
            if (value == svSelected && (!live || !own || !own->Contains(live)))
                value = svPartial;
        }
    });
    return map;
}

std::size_t CVQISCtgSelInfoBuilder::AssignChanges(const CVQISCtgColWeak& added, const CVQISCtgColWeak& removed)
{
    const std::vector<CVQISCategoryPtr> toAdd = LiveCategories(added);
    const std::vector<CVQISCategoryPtr> toRemove = LiveCategories(removed);
    std::size_t written = 0;
    if (toAdd.empty() && toRemove.empty())
        return written;
    ForEachItem([&](const CVQISPtr& item) {
        CISCtgIconHelper helper(item);
        std::shared_ptr<CVQISCtgColWeak> categories = helper.GetCategories();
        VQVerifyNotNull(categories.get());
        bool changed = false;
        for (const CVQISCategoryPtr& category : toAdd)
            changed = categories->Add(category) || changed;
        // Removals follow additions, so a category in both lists ends up removed.
        for (const CVQISCategoryPtr& category : toRemove)
            changed = categories->Remove(category) || changed;
        if (changed) {
            helper.SetCategories(*categories);
            ++written;
        }
    });
    return written;
}
