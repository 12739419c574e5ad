#pragma once
// Keeps the items of one catalogue from referring to a deleted category: before the
// categories module deletes a category, every item of the catalogue that carries it loses
// it. The items are found through the attribute-search index; when that search fails, the
// whole item tree is walked instead, so that no item keeps the category either way.
// Each catalogue owns one, from its initialisation on.

#include "model/events/ItemModelEvents.h"

#include <memory>

class CVQCatalog;

class CVQCatDataConsistencyKeeper : public CVQEvent<CCtgBeforeDeletedEvt>::CVQEvtHandler {
public:
    explicit CVQCatDataConsistencyKeeper(std::weak_ptr<CVQCatalog> catalog);
    ~CVQCatDataConsistencyKeeper() override;
    CVQCatDataConsistencyKeeper(const CVQCatDataConsistencyKeeper&) = delete;
    CVQCatDataConsistencyKeeper& operator=(const CVQCatDataConsistencyKeeper&) = delete;

    // Events of another catalogue's categories are let through untouched. False when the
    // attribute-search module is not loaded (no item changed) or when an item could not be
    // changed (logged; the other items still lose the category).
    bool OnEvent(const CCtgBeforeDeletedEvt& event, CVQCmdCallbackI* callback) override;

private:
    std::weak_ptr<CVQCatalog> m_catalog;
};
