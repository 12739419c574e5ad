#pragma once
// The update-folder dialog: rescans a disc entry as a whole (restriction 0) or only some
// folders of it (restriction 1). The folders start as the selected items moved onto the
// chosen drive; the folder picker replaces them. A folder that the catalogue does not hold
// yet is added below its deepest catalogued ancestor.
//
// A disc entry selected alone proposes the folders it was scanned from or last updated by
// (SUpdateDialogEnv::entryFolders), so that an entry made from folders of a drive is not
// updated as the whole drive; one that keeps none (made before they were kept) proposes
// what its tree shows to be scanned folders: below every folder of which the medium holds
// more than the catalogue, down to the folders it holds whole. An entry that holds its
// medium whole is updated as a whole (restriction 0).

#include "dialogs/scan/update/CVQDlgUpdateBase.h"

class QListWidget;

namespace QBUI {

class CVQDlgUpdateFolder : public CVQDlgUpdateBase {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11165;
    static constexpr int kIdRestrictFirst = 601; // 601, 602
    static constexpr int kIdModeFirst = 604;     // 604 to 606
    static constexpr int kModeCount = 3;
    static constexpr int kIdPickFolders = 1524;

    CVQDlgUpdateFolder(SUpdateDialogEnv env, const CVQISCol& items, const CVQCatModuleISPtr& module,
                       QWidget* parent = nullptr);
    ~CVQDlgUpdateFolder() override;

    int GetRestriction() const { return m_restriction; }
    const std::vector<std::wstring>& GetFolders() const { return m_folders; }
    bool GetEntryFolders(std::vector<std::wstring>& folders) const override;

    // The folders below root that an entry's tree shows to be scanned ones (see above);
    // none when the medium holds no more than the catalogue at its root.
    static std::vector<std::wstring> GuessEntryFolders(const CVQISPtr& entry, const std::wstring& root);

    // The targets below the entry item: the whole drive (the scan path with the entry's
    // id) with restriction 0, no folder, or one folder that is a drive root; otherwise one
    // per folder, with the id of its item, or 0 and the id of its deepest catalogued
    // ancestor when the catalogue does not hold it.
    static std::vector<SUpdateDlgEntry> BuildFolderTargets(const CVQISPtr& entry, int restriction,
                                                           const std::vector<std::wstring>& folders,
                                                           const std::wstring& scanPath);

protected:
    int LoadModeSetting(const CVQAppSettings& settings) const override;
    void StoreSettings(CVQAppSettings& settings) const override;
    void OnInitTargets() override;
    void OnDriveChanged() override;
    bool ConfirmBeforeMedium() override;
    bool BuildTargets(std::vector<SUpdateDlgEntry>& targets) override;
    void ShowValues() override;
    void TakeValues() override;

private:
    // The whole drive is updated (restriction 0, or nothing narrower chosen).
    bool IsWholeDrive() const;
    // The entry alone: its kept or guessed folders on the chosen drive.
    void ProposeEntryFolders();
    void OnPickFolders();
    void UpdatePickButton();

    int m_restriction = 0;
    bool m_entryAlone = false;
    std::vector<std::wstring> m_folders;
    QButtonGroup* m_restrictions;
    QPushButton* m_pick;
    QListWidget* m_folderList;
};

} // namespace QBUI
