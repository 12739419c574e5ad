#pragma once
// The test view (view kind 8): an empty pane with the shape of an item view. It answers the
// item-view interface, but selects nothing and has no selection.

#include "app/views/CAppViewISI.h"
#include "views/nav/views/CAppViewEmptyBaseImpl.h"

namespace QBUI {

class CAppViewTestImpl : public CAppViewEmptyBaseImpl, public CAppViewISI {
public:
    using CAppViewEmptyBaseImpl::CAppViewEmptyBaseImpl;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;

    bool CanSelectAll() override { return true; }
    bool EditItemLabel(const CVQISPtr&) override { return false; }
    void SelectAll() override {}
    bool SelectItems(const SISKeyArray&) override { return false; }
    bool GetSelection(SISKey&, SISKeyArray&) override { return false; }
    bool GetFocusedIS(SISKey&) override { return false; }
};

} // namespace QBUI
