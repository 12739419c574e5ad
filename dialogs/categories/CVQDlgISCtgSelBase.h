#pragma once
// The category dialog with three-state check boxes: it starts from a selection (for each
// category, whether all, some or none of what is concerned carries it) and, once confirmed,
// tells which categories the user checked (added) and which cleared (removed). Categories
// left partly selected are in neither. GUI thread only.

#include "dialogs/categories/CVQDlgISCtgBase.h"
#include "model/categories/CVQISCtgColWeak.h"
#include "dialogs/categories/ESelectionValue.h"

#include <memory>

class CVQDlgISCtgSelBase : public CVQDlgISCtgBase {
    Q_OBJECT
public:
    // initial: the selection shown first (none: every category unselected).
    CVQDlgISCtgSelBase(SCtgDialogEnv env, std::shared_ptr<const CtgSelectionMap> initial, QWidget* parent = nullptr);

    // After OK, with the categories made in the dialog as real ones.
    const std::shared_ptr<CVQISCtgColWeak>& GetAddedCategories() const { return m_added; }
    const std::shared_ptr<CVQISCtgColWeak>& GetRemovedCategories() const { return m_removed; }

protected:
    void LoadSelection() override;
    void OnCommitted() override;

    void SetInitialSelection(std::shared_ptr<const CtgSelectionMap> initial) { m_initial = std::move(initial); }

private:
    std::shared_ptr<const CtgSelectionMap> m_initial;
    std::shared_ptr<CVQISCtgColWeak> m_added = std::make_shared<CVQISCtgColWeak>();
    std::shared_ptr<CVQISCtgColWeak> m_removed = std::make_shared<CVQISCtgColWeak>();
};
