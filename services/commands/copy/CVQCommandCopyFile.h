#pragma once
// Copies the real files of the selected catalogue items back to a folder on disk: asks for
// the folder (kept in the settings record as "CopyActualFilesTargetDir"), runs the
// item-file copy under the copy progress dialog and answers every conflict of the copy
// with a prompt. An answer given with the prompt's check box is remembered for the rest of
// the run: per kind for an existing and a read-only target, per Win32 code for a failure
// (only Skip and Skip Disk; Retry and Cancel are asked again).

#include "services/commands/copy/CCmdISAccessI.h"
#include "services/commands/copy/CCopyFileErrorUII.h"
#include "services/commands/copy/CVQCopyPromptI.h"
#include "services/commands/copy/CVQDlgCopyProgressI.h"
#include "services/commands/copy/CVQFolderChooserI.h"
#include "services/settings/CVQAppSettings.h"

#include "catalog/catalog/CVQCatalog.h"
#include "model/collections/CVQISColEx.h"

#include "core/uicontext/CVQCommandI.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

// What the window code gives the command: its dialogs.
struct SCopyFilesSeams {
    CVQFolderChooserPtr folderChooser;
    CVQCopyPromptPtr prompt;
    std::function<CCmdISAccessPtr()> accessPrompt; // the item-access prompt of the copy
    CVQDlgCopyProgressFactory progressDialog;
};

class CVQCommandCopyFile : public CVQCommandI,
                           public CCopyFileErrorUII,
                           public std::enable_shared_from_this<CVQCommandCopyFile> {
public:
    // settings: the application's record; the chosen folder is written back into it.
    CVQCommandCopyFile(CVQCatalogPtr catalog, CVQISColExPtr items, std::shared_ptr<CVQAppSettings> settings,
                       SCopyFilesSeams seams);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // False only when a CVQError ended the command; a cancelled folder choice is true.
    bool Execute(const CVQUICntxPtr& uiContext) override;
    // Called on the copy's worker, one call at a time.
    LONG OnCopyError(const std::wstring& source, const std::wstring& target, const SCmdCallbackInfo& event) override;

private:
    bool FindRemembered(const SCmdCallbackInfo& event, LONG& answer) const;
    void Remember(const SCmdCallbackInfo& event, LONG answer);

    CVQCatalogPtr m_catalog;
    CVQISColExPtr m_items;
    std::shared_ptr<CVQAppSettings> m_settings;
    SCopyFilesSeams m_seams;
    bool m_existsRemembered = false;
    LONG m_existsAnswer = 105;
    bool m_readOnlyRemembered = false;
    LONG m_readOnlyAnswer = 105;
    std::map<WORD, LONG> m_failureAnswers;
    const CVQDlgCopyProgressI* m_dialog = nullptr; // while the progress dialog is shown
};
