#pragma once
// The listener that shows a progress indicator on a progress bar, and its text on a caption
// label when one is given (the status bar's progress has none; progress dialogs pass
// theirs).
//
// The widgets redraw at most about 30 times a second: a change that comes sooner after the
// last redraw waits, folded with the ones after it, for a timer at the end of the interval,
// so the bar always ends at the newest values. On the GUI thread a new range (OnStart) shows
// at once. A worker does not wait for the GUI thread: it leaves the newest range, position
// and text and asks for one update; updates that arrive while one is waiting fold into it,
// so a fast loop never floods the event queue.

#include "core/uicontext/CVQProgressUII.h"

#include <memory>

class QLabel;
class QProgressBar;

namespace RKUIMFC {

class CVQProgressUIMFCImpl : public CVQProgressUII {
public:
    // progressBar: required; caption may be null. Both are borrowed: a widget that is gone
    // is simply no longer updated.
    CVQProgressUIMFCImpl(QProgressBar* progressBar, QLabel* caption);
    ~CVQProgressUIMFCImpl() override;

    void OnStart(const std::shared_ptr<CVQProgressIndI>& indicator) override;
    void OnPosChanged(const std::shared_ptr<CVQProgressIndI>& indicator) override;

    struct SState;

private:
    void Publish(bool withRange, const std::shared_ptr<CVQProgressIndI>& indicator);

    std::shared_ptr<SState> m_state;
};

} // namespace RKUIMFC
