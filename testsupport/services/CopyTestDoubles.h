#pragma once
// Doubles around the copy of catalogued files: a UI-context factory without windows
// installed for a scope (the copy clones its context for every medium and file), a
// progress listener that keeps what it was shown, an owner that answers a file copy's
// questions from a script, an error sink, an item-access prompt and the prompts of the
// copy-files command, each keeping what it was asked.

#include "services/commands/copy/CCmdISAccessI.h"
#include "services/commands/copy/CCopyFileErrorUII.h"
#include "services/commands/copy/CVQCopyPromptI.h"
#include "services/commands/copy/CVQFolderChooserI.h"

#include "model/events/CVQCmdCallbackI.h"

#include "core/uicontext/CVQProgressIndI.h"
#include "core/uicontext/CVQUICntxFactoryI.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace copytest {

// Contexts of CVQUICntxBaseImpl with null questioners; installed from construction to
// destruction.
class CScopedNoUIFactory {
public:
    CScopedNoUIFactory();
    ~CScopedNoUIFactory();
    CScopedNoUIFactory(const CScopedNoUIFactory&) = delete;
    CScopedNoUIFactory& operator=(const CScopedNoUIFactory&) = delete;
};

// Keeps range and positions; onPos runs after each position is kept.
class CProgressRecorder : public CVQProgressUII {
public:
    void OnStart(const CVQProgressIndPtr& indicator) override;
    void OnPosChanged(const CVQProgressIndPtr& indicator) override;

    LONG lower = 0;
    LONG upper = 0;
    std::vector<LONG> positions;
    std::vector<std::wstring> texts; // the indicator's text at each start
    std::function<void(LONG)> onPos;
};

// A conflict as an owner or sink saw it.
struct SAsked {
    LONG kind = 0;
    HRESULT hr = 0;
    std::wstring source;
    std::wstring target;
};

// Answers the file copy's questions from a queue (then fallback); before answering runs
// beforeAnswer (a test moves a blocking file away there).
class CScriptedOwner : public CVQCmdCallbackI {
public:
    void OnBreak() override;
    LONG Notify(const SCmdCallbackInfo& info) override;

    std::deque<LONG> answers;
    LONG fallback = 105;
    std::function<void(const SCmdCallbackInfo&)> beforeAnswer;
    std::function<void()> onBreak;
    std::vector<SAsked> asked;
    int breaks = 0;
};

class CErrorSinkDouble : public CCopyFileErrorUII {
public:
    LONG OnCopyError(const std::wstring& source, const std::wstring& target, const SCmdCallbackInfo& event) override;

    std::deque<LONG> answers;
    LONG fallback = 105;
    std::vector<SAsked> asked;
};

// Answers with endCode, or with reachedPath (when not empty) as the reachable path.
class CAccessPromptDouble : public CCmdISAccessI {
public:
    bool RequestAccess(const CVQInfOriginPtr& origin, const std::wstring& path, const std::wstring& displayName,
                       EMode mode, int& endCode, std::wstring& reached) override;

    int endCode = 9751;
    std::wstring reachedPath;
    std::vector<std::wstring> paths;        // the paths asked for
    std::vector<std::wstring> displayNames; // what the prompt showed
};

class CFolderChooserDouble : public CVQFolderChooserI {
public:
    bool ChooseFolder(const std::wstring& instruction, const std::wstring& initialFolder, std::wstring& folder) override;

    bool choose = true;
    std::wstring chosen;
    std::wstring shownInstruction;
    std::wstring shownInitial;
    int calls = 0;
};

// Presses the buttons of a queue (then fallback), checking the box when check is set.
class CCopyPromptDouble : public CVQCopyPromptI {
public:
    struct SPrompt {
        std::wstring text;
        UINT buttonSet = 0;
        std::wstring verification;
    };
    int Ask(std::uintptr_t owner, const std::wstring& text, UINT buttonSet, const std::wstring& verificationText,
            bool& verified) override;

    std::deque<int> buttons;
    int fallback = 2;
    bool check = false;
    std::vector<SPrompt> prompts;
};

} // namespace copytest
