#pragma once
// The UI operations that run in the background of the main window (the thumbnail list's
// loads) and show in its status bar. The first operation of a run binds the status bar: it
// reports through a clone of the engine's window context whose progress, text and breaker
// are the frame's progress panes; operations begun while one runs get a context of their
// own that shows nowhere. Ending the operation that bound the status bar removes the panes;
// ending the last one clears the owner tag. The owner tag is also the operation id that the
// operations' breakers listen to: the status bar's Cancel breaks them through
// BreakOperations. GUI thread only.

#include "app/shell/engine/CUIOperationI.h"
#include "core/files/CVQSimpleRecIDGen.h"
#include "core/uicontext/CVQUICntxExI.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace VQAppCore {

class CProgressPanesHostI;

class CUIOperationsManager {
public:
    // contextWindow answers the engine's window context (cloned for the first operation);
    // host: the main frame's progress panes, may be null (binding the status bar then fails
    // with the internal error); it must outlive the manager.
    CUIOperationsManager(std::function<CVQUICntxPtr()> contextWindow, CProgressPanesHostI* host);

    // Begins an operation with the text for the owner tag and answers its id in id. Answers
    // 0, or the code of a CVQError that stopped it (nothing is recorded then).
    HRESULT BeginOperation(const std::wstring& text, std::uint32_t ownerTag, std::uint64_t& id);
    // A copy of the operation with the id; false (operation untouched) when none has it.
    bool FindOperation(std::uint64_t id, CUIOperationPtr& operation) const;
    // Removes the operation with the id (nothing when none has it); always 0.
    HRESULT EndOperation(std::uint64_t id);
    // Binds the context to the status bar: the frame's progress panes, a progress listener on
    // its bar, a status text on its text pane and a new breaker that breaks when the
    // operation-broken event fires with the owner tag.
    void AttachProgressUI(const CVQUICntxExPtr& context, std::uint32_t ownerTag);
    // The status bar's Cancel: fires the operation-broken event with the owner tag, so that
    // the running operations stop; nothing while none runs.
    void BreakOperations();

    std::uint32_t GetOwnerTag() const { return m_ownerTag; }
    std::size_t GetCount() const { return m_entries.size(); }

private:
    struct SEntry {
        CUIOperationPtr operation;
        bool ownsStatusBar = false;
    };

    std::function<CVQUICntxPtr()> m_contextWindow;
    CProgressPanesHostI* m_host;
    std::uint32_t m_ownerTag = 0;
    std::vector<SEntry> m_entries;
    CVQSimpleRecIDGen m_idGen;
};

using CUIOperationsManagerPtr = std::shared_ptr<CUIOperationsManager>;

} // namespace VQAppCore
