#pragma once
// The category dialog of a set of catalogue items: it shows which categories the items
// carry (partly selected where only some do), optionally counting every item below them,
// and gives back the step that applies the user's changes to the items. The selection is
// worked out on the GUI thread when the dialog first shows, and on a worker under the wait
// dialog when the nested-items option changes; the worker only computes, the dialog shows
// its answer. GUI thread only (the step runs on any one thread).

#include "dialogs/categories/CVQDlgISCtgSelBase.h"
#include "model/collections/CVQISCol.h"

#include <functional>
#include <memory>

class CVQISCtgSelInfoBuilder;

class CVQDlgISCtgAssign : public CVQDlgISCtgSelBase {
    Q_OBJECT
public:
    static constexpr UINT kIdsWaitRebuild = 10066;

    CVQDlgISCtgAssign(SCtgDialogEnv env, std::shared_ptr<const CVQISCol> items, QWidget* parent = nullptr);
    ~CVQDlgISCtgAssign() override;

    // After OK: applies the added and removed categories to the items (and those below them
    // with the nested option); S_OK, or CVQError at the first item that fails. The step
    // keeps what it needs: the dialog may be gone when it runs.
    std::function<HRESULT()> GetAssignStep() const;

protected:
    void OnInitDialog() override;
    void LoadSelection() override;
    void RebuildSelection(bool nested) override;
    bool IsNestedOptionAvailable() const override { return true; }

private:
    std::shared_ptr<const CVQISCol> m_items;
    std::shared_ptr<CVQISCtgSelInfoBuilder> m_builder;
};
