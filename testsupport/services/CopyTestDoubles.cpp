/*
 * Stands in for the user and the windows around a file copy. Each double first records what it was
 * asked, then answers from values the test has set: a queue with a fallback, or fixed fields. The
 * UI-context factory is different: it is installed in a global holder, so it affects all code that
 * asks the holder while the scope object lives.
 */
#include "testsupport/services/CopyTestDoubles.h"

#include "services/commands/copy/CCmdCopyFileImpl.h"

#include "core/uicontext/CStatusTextNullImpl.h"
#include "core/uicontext/CVQUICntxBaseImpl.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "core/uicontext/CVQUIQuestionerNullImpl.h"

namespace copytest {

namespace {

class CNoUIFactory : public CVQUICntxFactoryI {
public:
    HRESULT CreateUICntx(CVQUICntxPtr& cntx) override
    {
        cntx = std::make_shared<CVQUICntxBaseImpl>();
        return S_OK;
    }
    HRESULT CreateStatusText(CVQStatusTextPtr& statusText) override
    {
        statusText = std::make_shared<CStatusTextNullImpl>();
        return S_OK;
    }
    HRESULT CreateQuestioner(CVQUIQuestionerPtr& questioner) override
    {
        questioner = std::make_shared<CVQUIQuestionerNullImpl>();
        return S_OK;
    }
};

// Takes answers from the front, one per question, and leaves the fallback for when the queue is
// empty: with answers {1, 2} and fallback 105, three questions get 1, 2 and 105.
LONG TakeAnswer(std::deque<LONG>& answers, LONG fallback)
{
    if (answers.empty())
        return fallback;
    const LONG answer = answers.front();
    answers.pop_front();
    return answer;
}

SAsked AskedOf(const SCmdCallbackInfo& info, std::wstring source, std::wstring target)
{
    return SAsked{info.kind, info.hr, std::move(source), std::move(target)};
}

} // namespace

CScopedNoUIFactory::CScopedNoUIFactory()
{
    GetUICntxFactoryHolder().SetFactory(std::make_shared<CNoUIFactory>());
}

CScopedNoUIFactory::~CScopedNoUIFactory()
{
    // Clears the holder instead of restoring an earlier factory, so these scopes must not be
    // nested.
    GetUICntxFactoryHolder().SetFactory(nullptr);
}

void CProgressRecorder::OnStart(const CVQProgressIndPtr& indicator)
{
    // The range is overwritten at each start, while the texts pile up.
    indicator->GetRange(lower, upper);
    texts.push_back(indicator->GetText());
}

void CProgressRecorder::OnPosChanged(const CVQProgressIndPtr& indicator)
{
    const LONG pos = indicator->GetPos();
    // Kept before the callback runs, so onPos already finds this position in the list.
    positions.push_back(pos);
    if (onPos)
        onPos(pos);
}

void CScriptedOwner::OnBreak()
{
    ++breaks;
    if (onBreak)
        onBreak();
}

LONG CScriptedOwner::Notify(const SCmdCallbackInfo& info)
{
    // An object that is not a file copy is still recorded, with empty paths.
    const auto file = std::dynamic_pointer_cast<CCmdCopyFileImpl>(info.object);
    asked.push_back(AskedOf(info, file ? file->GetSourcePath() : L"", file ? file->GetTargetPath() : L""));
    // Runs after the question is recorded and before the answer is taken, so the callback can
    // inspect asked and still change answers.
    if (beforeAnswer)
        beforeAnswer(info);
    return TakeAnswer(answers, fallback);
}

LONG CErrorSinkDouble::OnCopyError(const std::wstring& source, const std::wstring& target, const SCmdCallbackInfo& event)
{
    asked.push_back(AskedOf(event, source, target));
    return TakeAnswer(answers, fallback);
}

bool CAccessPromptDouble::RequestAccess(const CVQInfOriginPtr&, const std::wstring& path, const std::wstring& displayName,
                                        EMode, int& code, std::wstring& reached)
{
    paths.push_back(path);
    displayNames.push_back(displayName);
    // A set reachedPath wins over endCode. Only one output is written: reached on success, code on
    // refusal.
    if (!reachedPath.empty()) {
        reached = reachedPath;
        return true;
    }
    code = endCode;
    return false;
}

bool CFolderChooserDouble::ChooseFolder(const std::wstring& instruction, const std::wstring& initialFolder,
                                        std::wstring& folder)
{
    ++calls;
    shownInstruction = instruction;
    shownInitial = initialFolder;
    // On a cancelled choice the caller's folder stays as it was.
    if (choose)
        folder = chosen;
    return choose;
}

int CCopyPromptDouble::Ask(std::uintptr_t, const std::wstring& text, UINT buttonSet,
                           const std::wstring& verificationText, bool& verified)
{
    prompts.push_back(SPrompt{text, buttonSet, verificationText});
    // The box state is written for each prompt, even when the prompt has no verification text.
    verified = check;
    if (buttons.empty())
        return fallback;
    const int button = buttons.front();
    buttons.pop_front();
    return button;
}

} // namespace copytest
