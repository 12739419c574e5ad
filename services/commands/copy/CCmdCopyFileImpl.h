#pragma once
// Copies one file to a target path: makes the target folder, asks its owner about an
// existing or read-only target and about every failed call (through the owner's
// CVQCmdCallbackI, kinds VQCopy::kKind*), reports bytes on its progress indicator and can
// be cancelled between chunks.
//
// The bytes go into a new temporary file beside the target (created exclusively), which is
// renamed onto the target only when it is complete: an "overwrite" replaces the old file in
// one step, and a cancelled or failed copy removes the temporary and leaves the old target
// as it was. A target that was free is never replaced by the rename.

#include "model/events/CVQCmdCallbackI.h"

#include "core/files/CVQFileI.h"
#include "core/uicontext/CVQCommandI.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCmdCopyFileImpl : public CVQCommandI, public std::enable_shared_from_this<CCmdCopyFileImpl> {
public:
    // wholeBreaker: the breaker of the whole operation; when it is found broken during the
    // copy, the owner's OnBreak is called (the owner then breaks the file's context).
    CCmdCopyFileImpl(std::wstring source, std::wstring target, CVQBreakerPtr wholeBreaker,
                     std::shared_ptr<CVQCmdCallbackI> owner, CVQProgressIndPtr progress);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // Always true: problems go to the owner, whose answers decide. The progress ends at
    // the top of its range, copied or not.
    bool Execute(const CVQUICntxPtr& uiContext) override;

    const std::wstring& GetSourcePath() const { return m_source; }
    const std::wstring& GetTargetPath() const { return m_target; }
    // The target was refused by the caller (a name that would leave the target folder):
    // every attempt is a failure of kind 8 with ERROR_INVALID_NAME instead of a copy.
    void RefuseTarget() { m_targetRefused = true; }
    // The source is read from the file the opener gives (a member of an archive) instead
    // of from the source path, which then only names it; the opener's failure is the
    // copy's (a Win32 HRESULT).
    using SourceOpener = std::function<HRESULT(std::shared_ptr<CVQFileI>& file)>;
    void SetSourceOpener(SourceOpener opener) { m_opener = std::move(opener); }
    // The source cannot be read (the caller knows why): every attempt is a failure of
    // kind 8 with that Win32 HRESULT.
    void RefuseSource(HRESULT hr) { m_sourceRefused = hr; }

private:
    enum class ECopy { Done, Cancelled, Failed };

    // Asks the owner; hr is the failure's code for kind 8.
    LONG Raise(LONG kind, HRESULT hr = E_FAIL);
    // False when the owner's answer gave the file up.
    bool MakeTargetFolder();
    // False when the owner's answer gave the file up; replace tells whether the target
    // exists and the owner let it be replaced.
    bool PrepareTarget(bool& replace);
    void CopyWithRetries(bool replace);
    ECopy CopyOnce(bool replace, int& err);
    ECopy CopyBytes(int from, int to, int& err);
    // CopyOnce for a source given by the opener.
    ECopy CopyFromOpener(bool replace, int& err);
    // The progress routine: called before the first chunk and after each.
    void OnProgress(std::uint64_t transferred);
    void MoveProgressToEnd();

    std::wstring m_source;
    std::wstring m_target;
    std::shared_ptr<CVQCmdCallbackI> m_owner;
    CVQProgressIndPtr m_progress;
    CVQUICntxPtr m_uiContext; // the clone the file's progress and breaker are read through
    CVQBreakerPtr m_wholeBreaker;
    std::atomic<LONG> m_cancel{0};
    int m_shift = 0;
    bool m_targetRefused = false;
    SourceOpener m_opener;
    HRESULT m_sourceRefused = S_OK;
    HRESULT m_failure = S_OK; // the opener's or the source file's failure of the last attempt
};
