#pragma once
// The persons view (kind 12): the borrowers of the open catalogue in a report list above a
// markup pane with a display form and an edit form, split in a vertical splitter whose rows
// are at least 100 high: for the height h at which the view first settles when shown, the list
// gets h / 7 and the details pane the rest (at least h / 5); later resizes keep the list's
// height and the bar is left to the user. The list is filled when the view is placed
// (OnCreated) and not again: the view takes no part in opening and closing catalogues (it
// answers only the framework's view interface).
//
// GUI thread only.

#include "modules/common/CLendingViewBase.h"
#include "modules/persons/CViewModelI.h"

#include <QPointer>

#include <memory>

class QSplitter;

namespace QBUI::Persons {

class CViewItemDetailsImpl;
class CViewItemListImpl;

class CViewImpl : public CLendingViewOf<CViewModelI, CViewItemListImpl, CViewItemDetailsImpl> {
public:
    // The splitter and its two panes, as the first pane ids of a static splitter.
    static constexpr int kSplitterId = 0xE900;
    static constexpr int kListId = 0xE900;
    static constexpr int kDetailsId = 0xE910;
    static constexpr int kMinPaneHeight = 100;
    // The title when the view's id has no string of its own.
    static constexpr UINT kTitle = 923;

    CViewImpl(int viewId, std::shared_ptr<CViewModelI> viewModel, LendingThemeFn theme = {});
    ~CViewImpl() override;

    // Plugs the controller into the view's window (the panes are no windows of the MVC kit),
    // binds the details pane's buttons and fills the list.
    void OnCreated() override;

    // Null before CreateWnd and once the window is gone.
    QSplitter* GetSplitter() const;

protected:
    QWidget* MakeWindow(QWidget* parent) override;

private:
    QPointer<QSplitter> m_splitter;
};

} // namespace QBUI::Persons
