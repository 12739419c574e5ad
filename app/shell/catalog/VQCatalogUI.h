#pragma once
// The catalogue operations of the main window: open a catalogue file, save the open one,
// bring up its catalogue list, ask for and run a repair, and the body of the compaction
// worker. They tie the catalogue model to the main frame and the UI engine. GUI thread only,
// but CompactCatalogWorker, which runs on its worker.

#include "app/shell/frameapi/CMainFrameI.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <memory>
#include <string>

class CVQCatalog;
class CVQUIEngine;

namespace QBUI {

// Whether the file at the path can be opened as a catalogue, asked of the catalogue
// readers without touching what is open: S_OK when a reader recognises it (a damaged one
// too: its open offers the repair), or when it is the open catalogue's file. A missing file answers 0x80070002 without a message; a file
// that is no catalogue (0x80820067) shows warning 7132 naming the path when
// reportUnreadable is set; other failures (a file in use elsewhere, or no catalogue
// without reportUnreadable) show warning 7110.
HRESULT ProbeCatalogFileUI(const SCatalogUIEnv& env, const std::wstring& path, bool reportUnreadable,
                           const std::function<void()>& hideSplash);

// Probes the file first (ProbeCatalogFileUI): what is open stays open unless the file is a
// catalogue. Then opens the catalogue at the path, builds the frame's layout for it and makes
// it the document (its path in the recent list, the catalogue list shown with the root
// selected), and watches the check of its file (WatchFileCheck). 0 on success. What was open
// stays open until the new catalogue's items have loaded; when the new one fails after that,
// the one before is opened again. A missing file answers 0x80070002 without a message; a
// declined repair S_FALSE without one. A file that is no catalogue (0x80820067) shows warning
// 7132 naming the path when reportUnreadable is set; a damaged file (0x80820069) says in
// words what is damaged and offers its repair or salvage (OfferDamagedCatalog); every other
// failure shows warning 7110. A catalogue that cannot be written is opened read-only, and
// says so. A layout that cannot be built offers the repair; the catalogue is closed again
// unless the repair succeeds. hideSplash: takes the splash down before a message is shown;
// may be empty.
HRESULT OpenCatalogUI(const SCatalogUIEnv& env, const std::wstring& path, bool reportUnreadable,
                      const std::function<void()>& hideSplash);

// A file refused as damaged (openResult, damage: what was found, FileDamageText's form: what
// is damaged in words, SQLite's text as the box's details): the user chooses to repair it in
// place (its pages mended under the wait dialog, a copy of the damaged file kept beside it,
// what could not be kept whole told, then opened as any file is), to copy what can still be
// read into a new catalogue, chosen in the save dialog (never the damaged file itself), written
// on a worker under the wait dialog and then opened, or neither. openResult when declined or
// failed (the failure shown); else the open's answer.
HRESULT OfferDamagedCatalog(const SCatalogUIEnv& env, const std::wstring& path, const std::wstring& damage,
                            HRESULT openResult);

// The salvage's texts.
inline constexpr const wchar_t* kSalvageDialogTitle = L"Copy into a New Catalog";
inline constexpr const wchar_t* kSalvageWaitText = L"Copying what can be read into the new catalog, please wait...";
inline constexpr const wchar_t* kSalvageOverItselfText = L"The new catalog cannot be the damaged file itself.";
inline constexpr const wchar_t* kSalvageFailedText = L"The catalog could not be copied.";
inline constexpr const wchar_t* kSalvagePartlyText = L"These parts of the catalog could not be read whole:";

// The before-save hook of every view that takes part in the catalogue, then of every
// application model in list order, then the save of the open catalogue; the frame's title
// follows. The save's result; S_OK when no catalogue is open (nothing to save). A failure is
// shown as a warning with its reason in words, unless the user chose not to save over a
// damaged file. While the catalogue keeps its changes, the warning offers to save it under
// another name (SaveCatalogAsUI), whose success answers S_OK. When the database engine
// undid the changes instead, the warning says so and the file is opened again as it was
// last saved (RecoverLostCatalogUI).
HRESULT SaveCatalogUI(const SCatalogUIEnv& env);
// The instruction of the warning a failed save shows (its content says why).
inline constexpr const wchar_t* kCatalogNotSavedText = L"The catalog was not saved.";
// The warning's button that saves under another name, and the answers of the warning.
inline constexpr int kSaveAsButton = 1;
inline constexpr int kNotSavedCloseButton = 2;

// Asks for a new file (the save dialog) and writes the open catalogue there with all its
// unsaved changes, under the wait dialog; the new file then becomes the open catalogue, and
// the old file stays as it was last saved. S_OK once the new file is open; a failure is
// shown (the catalogue stays as it was, its changes unsaved); E_ABORT when the dialog was
// cancelled. The catalogue's own file is refused as the new one.
HRESULT SaveCatalogAsUI(const SCatalogUIEnv& env);

// When the database engine undid the open catalogue's transaction by itself (a full disk, an
// I/O error), every change since the last save is gone and the catalogue refuses to go on:
// the user is told why, and the file is opened again as it was last saved. Whether it was.
bool RecoverLostCatalogUI(const SCatalogUIEnv& env);

// Closes the frame's catalogue layout and the open catalogue (when one is), and refreshes
// the title. The close's result.
HRESULT CloseCatalogUI(const SCatalogUIEnv& env);

// The open catalogue's root item (id 1) made current, then the frame's layout built for the
// catalogue: S_OK or the layout's failure. CVQError when the root cannot be read.
HRESULT ShowOpenedCatalog(const SCatalogUIEnv& env, const std::shared_ptr<CVQCatalog>& catalog);
// The path becomes the document: the record's path, first in the recent list, the catalogue
// list shown, the title.
void TakeCatalogDocument(const SCatalogUIEnv& env, const std::wstring& path);

// Brings up the first catalogue-list view (opening one bound to the open catalogue when there
// is none) and activates it with focus; when that fails or nothing is selected, the root item
// becomes the item-view model's only selected and focused item.
void ShowCatalogList(const SCatalogUIEnv& env);

// Asks the repair question for the catalogue at the path: E_FAIL when declined; else the
// repair runs under the wait dialog and its result is answered (a failure shown as warning
// 7161).
HRESULT AskAndRepairCatalog(const SCatalogUIEnv& env, const std::shared_ptr<CVQCatalog>& catalog,
                            const std::wstring& path);

// The compaction of the catalogue; a CVQError gives its code. Runs on the compaction worker.
HRESULT CompactCatalogWorker(const std::shared_ptr<CVQCatalog>& catalog);

} // namespace QBUI
