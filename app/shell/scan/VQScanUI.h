#pragma once
// The scan and update commands of the main window as the item commands reach them: what
// they act through (SScanUIEnv), whether they can run, the update run for a selection (the
// test whether a selection can be updated together is the item commands' own,
// CanUpdateSelection of app/commands), and showing an item in the catalogue list. GUI thread.

#include "app/shell/catalog/VQCatalogUI.h"
#include "app/shell/scan/CScanSoundPlayerI.h"
#include "app/shell/scan/VQScanDialogs.h"

#include "services/commands/scan/CCatalogRepairOfferI.h"
#include "services/commands/scan/CScanDrivePreparerI.h"

#include <functional>
#include <string>

namespace QBUI {

struct SItemScanSeams;

struct SScanUIEnv {
    SCatalogUIEnv ui;
    SScanDialogSeams dialogs;
    // Asks for the medium of the scan path, and of the drive root in the engine's commands.
    CScanDrivePreparerPtr drivePreparer;
    // Offered after a failed run.
    CCatalogRepairOfferPtr repairOffer;
    // Ejects the medium that holds the path.
    std::function<bool(const std::wstring& path)> eject;
    CScanSoundPlayerPtr sound;
    // Forgets the archive passwords given during the scan.
    std::function<void()> clearPasswords;
    // Tells the user what an update changed (the text in lines, the first a heading).
    std::function<void(const std::wstring& account)> tellUpdate;
};

// The program's forms around the dialogs: the drive prompt, the main window's repair offer,
// the volume layer's eject, the toolkit's sound, the archive password prompt's cache and an
// information box over the main window for the update's account.
SScanUIEnv MakeScanUIEnv(const SCatalogUIEnv& ui, SScanDialogSeams dialogs);

// The scan needs its dialog and the progress; the update its two dialogs and the progress.
bool CanRunScanUI(const SScanUIEnv& env);
bool CanRunUpdateUI(const SScanUIEnv& env);

// The update of the items with the update-file or the update-folder dialog.
void RunUpdateUI(const SScanUIEnv& env, const CVQISCol& items, const CVQCatModuleISPtr& module, bool isFile);

// The item commands' scan (161) and update (169) over the environment: each is left empty
// while its dialogs or the progress are missing, so that the command stays disabled.
SItemScanSeams MakeItemScanSeams(const SScanUIEnv& env);

// Makes the item's parent current, brings up the catalogue list and selects the item in it.
// Errors end it quietly (logged).
void LocateIS(const SScanUIEnv& env, const SISKey& key);

} // namespace QBUI
