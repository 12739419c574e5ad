/*
 * Supplies the base dialog's hooks for updating single files: two modes, one stored setting and
 * one target per selected file. When OK is pressed, BuildTargets moves the items onto m_scanPath
 * through BuildFileTargets and tells the user which ones were left out.
 */
#include "dialogs/scan/update/CVQDlgUpdateFile.h"

#include "core/resources/VQResources.h"
#include "model/helpers/ISNameHelpers.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "services/settings/CVQAppSettings.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"

namespace QBUI {

// The order of the texts fixes the stored mode numbers, 0 for changed files and 1 for every file;
// their count must agree with kModeCount.
CVQDlgUpdateFile::CVQDlgUpdateFile(SUpdateDialogEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module,
                                   QWidget* parent)
    : CVQDlgUpdateBase(kTemplateId, std::move(env), items, module, parent)
{
    setWindowTitle(QStringLiteral("Update Files"));
    AddModeRadios(kIdModeFirst, {"Read &changed files again", "Read &every file again"});
}

std::vector<SUpdateDlgEntry> CVQDlgUpdateFile::BuildFileTargets(const CVQISCol& items, const std::wstring& root,
                                                                std::vector<std::wstring>& skipped)
{
    std::vector<SUpdateDlgEntry> targets;
    skipped.clear();
    for (const CVQISPtr& item : items) {
        std::wstring path;
        if (item && GetRerootedPath(item, root, path))
            targets.push_back({path, item->GetID(), 0});
        else
            skipped.push_back(item ? GetISDisplayName(item) : std::wstring());
    }
    return targets;
}

int CVQDlgUpdateFile::LoadModeSetting(const CVQAppSettings& settings) const
{
    const int mode = settings.m_nUpdateModeFile;
    // With two modes, a stored 2 or -1 falls back to 0.
    return mode >= 0 && mode < kModeCount ? mode : 0;
}

void CVQDlgUpdateFile::StoreSettings(CVQAppSettings& settings) const
{
    settings.m_nUpdateModeFile = m_mode;
}

bool CVQDlgUpdateFile::BuildTargets(std::vector<SUpdateDlgEntry>& targets)
{
    std::vector<std::wstring> skipped;
    targets = BuildFileTargets(m_items, m_scanPath, skipped);
    if (!skipped.empty()) {
        std::wstring names;
        for (const std::wstring& name : skipped)
            names += L'\n' + name;
        ShowTaskMessageBox(this, FormatStringID(kIdsSkipped, names), L"", L"", TASKBOX_OK, QBUI::kIconExclamation);
    }
    // Some skipped files do not stop the update; only when no target is left does the dialog stay
    // open.
    return !targets.empty();
}

} // namespace QBUI
