#pragma once
// The program's QApplication: an exception that escapes an event handler ends the event
// loop instead of unwinding through the toolkit. It is logged under "CVQApp::Run" (a
// CVQError with its code and text) and the loop exits with CVQApp's failure code, so the
// program ends with a non-zero exit code after its normal shut-down.

#include <QApplication>

#include <functional>

class CGuardedApplication : public QApplication {
    Q_OBJECT
public:
    CGuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Whether an exception escaped an event handler since the application was made.
    static bool HasEventLoopFailed();

    // Runs deliver; an exception it throws is logged, ends every running event loop with
    // the failure code and answers false. The guard of notify, shared with tests.
    static bool DeliverGuarded(const std::function<bool()>& deliver);
};
