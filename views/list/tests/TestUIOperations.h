#pragma once
// The UI operations that a thumbnail display shows its walks through, over a window UI
// context and a status bar of the test's own.

#include "app/shell/engine/CUIOperationsManager.h"
#include "testsupport/app/TestProgressPanesHost.h"
#include "uifw/widgets/uicontext/CVQUICntxWndImpl.h"

#include <memory>

struct STestUIOperations {
    CTestProgressPanesHost progress;
    CVQUICntxPtr window = std::make_shared<CVQUICntxWndImpl>();
    VQAppCore::CUIOperationsManagerPtr operations =
        std::make_shared<VQAppCore::CUIOperationsManager>([this] { return window; }, &progress);
};
