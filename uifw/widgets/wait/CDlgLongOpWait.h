#pragma once

// The wait dialog: shown modally on the GUI thread while a worker does a job whose length
// cannot be measured. It plays an animation beside a caption text, looks every 500 ms
// whether the worker has finished and then closes itself. The user cannot close it: Enter,
// Escape and the window's close button do nothing.

#include "uifw/widgets/wait/CWorkerWaitDialog.h"

#include <functional>
#include <future>
#include <string>

class QLabel;
class QMovie;
class QTimer;

class CDlgLongOpWait : public CWorkerWaitDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 40002;
    static constexpr UINT kAnimationId = 40001;
    static constexpr UINT kAnimationControl = 10205;
    static constexpr UINT kCaptionControl = 1051;
    static constexpr int kPollIntervalMs = 500;

    // done becomes ready when the worker has ended; an invalid one never does (the dialog
    // then stays until something ends it with done()). The animation is a resource of the
    // common module.
    CDlgLongOpWait(std::shared_future<void> done, UINT animationId, std::wstring caption, QWidget* parent = nullptr);

    // Whether the animation resource was found and plays.
    bool IsAnimating() const;

protected:
    void OnInitDialog() override;
    bool UpdateData(bool save) override;

private:
    void OnTick();

    std::shared_future<void> m_done;
    UINT m_animationId;
    std::wstring m_caption;
    QLabel* m_animation;
    QLabel* m_captionLabel;
    QMovie* m_movie = nullptr;
    QTimer* m_timer;
};

// Runs work on a worker thread while the wait dialog shows caption; answers work's result,
// the code of a CVQError it threw, or E_FAIL for any other exception.
HRESULT RunWithWaitDialog(const std::wstring& caption, std::function<HRESULT()> work, QWidget* parent = nullptr);
