#pragma once
// The common part of the item-access prompts: a modal dialog that names the missing disc
// (volume label, serial, the catalogue name of the disc or folder) and the path it waits
// for, lets the user locate the file or folder by hand (811), and closes by itself with OK
// once a mounted volume holds the path: a volume whose origin matches the item's on
// serial, label and drive kind and on which the path, re-rooted on the volume's mount
// point, exists. It looks again whenever a volume is mounted, as the mount-table watcher
// tells it (RKUIMFC::CMountTableWatcher, a child of the dialog: a test gives it a table file
// and calls its Check after rewriting it). GUI thread.
//
// The dialog's result is its end code: IDOK (1) with the resolved path, Cancel (2), or a
// code a derived dialog adds (the copy's skip buttons).

#include "services/commands/copy/CCmdISAccessI.h"
#include "uifw/widgets/dialogs/CRKDialog.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace QBUI {

class CVQDlgPathAccessBase : public CRKDialog {
    Q_OBJECT
public:
    // Control ids.
    static constexpr UINT kLocateButton = 811;
    static constexpr UINT kLabelText = 815;
    static constexpr UINT kSerialText = 816;
    static constexpr UINT kPromptText = 819;
    static constexpr UINT kOwnerText = 824;
    // Prompt formats ("%1" the stored path), the folder browser's title, the captions.
    static constexpr UINT kFolderPrompt = 817;
    static constexpr UINT kFilePrompt = 818;
    static constexpr UINT kFolderBrowseTitle = 820;
    static constexpr UINT kFolderCaption = 821;
    static constexpr UINT kFileCaption = 822;
    // The file dialog's filter: its name and extension.
    static constexpr UINT kFilterName = 5201;
    static constexpr UINT kFilterExtension = 5202;

    // mountTable: the mount table to watch (the process's own when empty).
    CVQDlgPathAccessBase(UINT templateId, CVQInfOriginPtr origin, std::wstring path, std::wstring ownerName,
                         CCmdISAccessI::EMode mode, QWidget* parent = nullptr,
                         const std::string& mountTable = std::string());
    ~CVQDlgPathAccessBase() override;

    bool IsResolved() const { return m_resolved; }
    const std::wstring& GetResolvedPath() const { return m_resolvedPath; }
    const std::wstring& GetSerialText() const { return m_serialText; }

    // True with the resolved path set when a mounted volume of the item's origin holds it.
    bool TryResolveArrivedVolume();
    // 811: the file or folder chosen by hand; on a choice the dialog ends with OK.
    void LocateManually();

    void reject() override;

protected:
    void OnInitDialog() override;
    // Ends with code, the resolved flag cleared (Cancel and the skip buttons).
    void EndUnresolved(int code);
    // Where a derived dialog adds its buttons (the Cancel button is the base's, last).
    QVBoxLayout* ButtonColumn() const { return m_buttonColumn; }

private:
    bool LocateFile(std::wstring& path);
    bool LocateFolder(std::wstring& path);
    void EndResolved(const std::wstring& path);
    // Something was mounted: looks for the path on the mounted volumes; on success the
    // dialog ends with OK.
    void OnVolumeArrived();

    CVQInfOriginPtr m_origin;
    std::wstring m_serialText;
    std::wstring m_label;
    std::wstring m_path;
    std::wstring m_ownerName;
    DWORD m_driveType = 0;
    CCmdISAccessI::EMode m_mode;
    bool m_resolved = false;
    std::wstring m_resolvedPath;

    QLabel* m_labelText;
    QLabel* m_serialLabel;
    QLabel* m_ownerText;
    QLabel* m_prompt;
    QPushButton* m_locate;
    QVBoxLayout* m_buttonColumn;
};

// Runs a prompt made by make on the GUI thread (the copy asks from its worker) and gives
// RequestAccess's answer: true with the resolved path; otherwise false with the dialog's end
// code in endCode.
using PathAccessDialogMaker = std::function<std::unique_ptr<CVQDlgPathAccessBase>(QWidget* owner)>;
bool RunPathAccessDialog(const PathAccessDialogMaker& make, int& endCode, std::wstring& reachedPath);

} // namespace QBUI
