#pragma once
// Copies the real files behind catalogue items to a target folder. The files below the
// given items are gathered and grouped by the medium (information origin) they were
// catalogued from; the groups are copied one after another (one CCmdCopyOneOriginFiles
// each, in a CCmdMacroImpl), every file with a CCmdCopyFileImpl. A file whose medium is
// not at its recorded place is looked for on the other drives, then asked for through the
// item-access prompt. Every conflict goes to the error sink; its answer breaks off the
// file (context 12), the medium (11) or the whole copy (the context id given).
//
// Target paths are built from catalogue data (the items' path parts): a part that is
// empty, "." or "..", or holds '/' or NUL, would place the file outside the target
// folder; such a file is a failure (kind 8, ERROR_INVALID_NAME) for the sink to answer.
//
// A member of an archive is read through the archive, found on the media present now (no
// prompt asks for it; a missing archive is a failure, ERROR_FILE_NOT_FOUND). An item that
// no way reads (an audio-CD track) is a failure too (ERROR_NOT_SUPPORTED): the sink tells
// the user, nothing is passed over silently.

#include "services/commands/copy/CCmdISAccessI.h"
#include "services/commands/copy/CCopyFileErrorUII.h"
#include "core/uicontext/CVQDoublePrgOperationI.h"

#include "model/collections/CVQISColEx.h"
#include "model/events/CVQCmdCallbackI.h"
#include "model/origins/CVQInfOriginI.h"

#include "core/uicontext/CVQCommandI.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CInfOriginsCol;

class CCmdCopyISFileImpl : public CVQCommandI,
                           public CVQDoublePrgOperationI,
                           public CVQCmdCallbackI,
                           public std::enable_shared_from_this<CCmdCopyISFileImpl> {
public:
    // One file to copy.
    struct SFileRecord {
        std::wstring source;                  // the physical path as catalogued
        std::vector<std::wstring> targetParts; // the path below the target folder
        std::wstring relativeTarget;          // the parts joined by '/'
        std::wstring displayName;             // the name of its disc, for the access prompt
        std::uint64_t size = 0;
        CVQISPtr member;                      // a member of an archive, read through it
        HRESULT refused = S_OK;               // why it cannot be read at all (a Win32 HRESULT)
    };
    // Case-insensitive by source, then by target; names that differ only in case stay
    // two files (the file systems here tell them apart).
    struct SFileOrder {
        bool operator()(const SFileRecord& a, const SFileRecord& b) const;
    };
    using FileSet = std::set<SFileRecord, SFileOrder>;

    class CCmdCopyOneOriginFiles;

    // items: the selection; folders made in the catalogue (no origin) are replaced by the
    // items below them. sink: not owned, outlives the command.
    CCmdCopyISFileImpl(const CVQISCol& items, std::wstring targetFolder, CCmdISAccessPtr access, CCopyFileErrorUII* sink,
                       DWORD contextId);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // True when the copy ran to its end or the user stopped it; false on a CVQError.
    bool Execute(const CVQUICntxPtr& uiContext) override;
    void SetPrgListeners(const CVQProgressUIPtr& first, const CVQProgressUIPtr& second) override;
    // Breaks off the medium and the file being copied.
    void OnBreak() override;
    LONG Notify(const SCmdCallbackInfo& info) override;

    const CVQISColEx& GetItems() const { return m_items; }

private:
    struct SGroup {
        CVQInfOriginPtr origin;
        FileSet files;
        std::uint64_t bytes = 0;
    };

    void AddExpanded(const CVQISPtr& item, int depth);
    void CollectFiles(const CVQISPtr& top, CInfOriginsCol& pool, std::vector<SGroup>& groups);

    CVQProgressUIPtr m_first;
    CVQProgressUIPtr m_second;
    CVQISColEx m_items;
    CVQUICntxPtr m_uiContext;
    std::wstring m_targetFolder;
    CCmdISAccessPtr m_access;
    CCopyFileErrorUII* m_sink;
    DWORD m_contextId;
};

// The files of one medium, copied one by one under a breaker of the medium's context.
class CCmdCopyISFileImpl::CCmdCopyOneOriginFiles : public CVQCommandI,
                                                   public std::enable_shared_from_this<CCmdCopyOneOriginFiles> {
public:
    struct SParams {
        CVQInfOriginPtr origin;
        const FileSet* files = nullptr; // owned by the parent's Execute
        CVQProgressIndPtr stage;
        int progressShift = 0;
        std::wstring targetFolder;
        CVQProgressUIPtr firstListener;
        CCmdISAccessPtr access;
        std::shared_ptr<CVQCmdCallbackI> parent;
        CVQBreakerPtr wholeBreaker;
        DWORD mediumContext = 0;
        DWORD fileContext = 0;
    };

    // Divides the stage into one child per file, in proportion to the sizes.
    explicit CCmdCopyOneOriginFiles(SParams params);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    bool Execute(const CVQUICntxPtr& uiContext) override;

private:
    SParams m_params;
};
