#pragma once
// The update-file dialog: rescans the selected files from the chosen drive. Each file's
// path is its catalogued path moved onto the chosen drive; a file that has no path on a
// medium is left out and named to the user, and the others are still updated.

#include "dialogs/scan/update/CVQDlgUpdateBase.h"

namespace QBUI {

class CVQDlgUpdateFile : public CVQDlgUpdateBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11166;
    static constexpr int kIdModeFirst = 605; // 605, 606
    static constexpr int kModeCount = 2;
    // The items that were left out for want of a path.
    static constexpr UINT kIdsSkipped = 10089;

    CVQDlgUpdateFile(SUpdateDialogEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module,
                     QWidget* parent = nullptr);

    // One target per item that has a path on a medium, in order: its path on root, its id,
    // no parent id; the display names of the others go to skipped.
    static std::vector<SUpdateDlgEntry> BuildFileTargets(const CVQISCol& items, const std::wstring& root,
                                                         std::vector<std::wstring>& skipped);

protected:
    int LoadModeSetting(const CVQAppSettings& settings) const override;
    void StoreSettings(CVQAppSettings& settings) const override;
    bool BuildTargets(std::vector<SUpdateDlgEntry>& targets) override;
};

} // namespace QBUI
