// The base of the progress windows the user may cancel: every way of cancelling (the button,
// Escape, the close box) only asks the work to stop, Enter does nothing, and the window ends
// with the answer of its derived window once the work has ended, never before.

#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/wait/CCancellableWorkerDialog.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Its work runs until it is asked to stop; the stop is a flag the work polls.
class CStoppableWorkDialog : public CCancellableWorkerDialog {
public:
    CStoppableWorkDialog() : CCancellableWorkerDialog(0, 10)
    {
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cancel"));
        connect(cancel, &QPushButton::clicked, this, &CStoppableWorkDialog::reject);
    }
    ~CStoppableWorkDialog() override { WaitForWorker(); }

    std::atomic<bool> stop{false};
    std::atomic<bool> workEnded{false};
    bool endedWhenClosed = false;
    int cancels = 0;

protected:
    void OnInitDialog() override
    {
        CCancellableWorkerDialog::OnInitDialog();
        StartWorker([this] {
            while (!stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::this_thread::sleep_for(std::chrono::milliseconds(30)); // the work winds down
            workEnded = true;
        });
    }
    void OnCancel() override
    {
        ++cancels;
        stop = true;
    }
    int OnWorkerEnded() override
    {
        endedWhenClosed = workEnded.load();
        return 7;
    }
};

} // namespace

TEST(CancellableWorkerDialog, EveryCancelAsksTheWorkToStopAndTheWindowWaitsForIt)
{
    struct SCase {
        const char* name;
        std::function<void(QWidget*)> cancel;
    };
    const SCase cases[] = {
        {"the Cancel button", [](QWidget* modal) { modal->findChild<QPushButton*>(QStringLiteral("cancel"))->click(); }},
        {"Escape", [](QWidget* modal) { qbtest::PressKey(modal, Qt::Key_Escape); }},
        {"the close box", [](QWidget* modal) { modal->close(); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStoppableWorkDialog dialog;
        bool openAfterEnter = false;
        bool openAfterCancel = false;
        qbtest::ModalDriver driver([&](QWidget* modal) {
            qbtest::PressKey(modal, Qt::Key_Return);
            qbtest::PressKey(modal, Qt::Key_Enter);
            qbtest::PumpEvents(50);
            openAfterEnter = modal->isVisible() && dialog.cancels == 0;
            c.cancel(modal);
            openAfterCancel = modal->isVisible();
        });
        EXPECT_EQ(dialog.exec(), 7);
        EXPECT_TRUE(driver.Acted());
        EXPECT_TRUE(openAfterEnter) << "Enter neither closes nor cancels";
        EXPECT_TRUE(openAfterCancel) << "Cancel only asks the work to stop";
        EXPECT_EQ(dialog.cancels, 1);
        EXPECT_TRUE(dialog.IsStopAsked());
        EXPECT_TRUE(dialog.endedWhenClosed) << "the window ended before its work";
    }
}

namespace {

// Its work ends by itself at once; its tick is far longer than any test runs.
class CShortWorkDialog : public CCancellableWorkerDialog {
public:
    CShortWorkDialog() : CCancellableWorkerDialog(0, 3'600'000) {}
    ~CShortWorkDialog() override { WaitForWorker(); }

    int endings = 0;
    int ticks = 0;

protected:
    void OnInitDialog() override
    {
        CCancellableWorkerDialog::OnInitDialog();
        StartWorker([] {});
    }
    void OnCancel() override {}
    void OnProgressTick(bool ended) override { ticks += ended ? 1 : 100; }
    int OnWorkerEnded() override { return ++endings; }
};

} // namespace

TEST(CancellableWorkerDialog, TheWorksEndEndsTheWindowOnceWithoutWaitingForATick)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        CShortWorkDialog dialog;
        bool stuck = false;
        // Only a window that waits for its hour-long tick meets this.
        QTimer::singleShot(30'000, &dialog, [&] {
            stuck = true;
            dialog.done(-1);
        });
        EXPECT_EQ(dialog.exec(), 1);
        EXPECT_FALSE(stuck) << "the window waited for a tick after its work had ended";
        qbtest::PumpEvents(20);
        EXPECT_EQ(dialog.endings, 1);
        EXPECT_EQ(dialog.ticks, 1) << "one last tick, none before";
    }
}
