#pragma once
// A combo box of the machine's drives (mount points): one entry per drive root with its
// display name and small icon. Refreshing keeps the selected drive when it is still there;
// when it has gone the selection stays at its old place, clamped to the new list.

#include <QComboBox>

#include <string>
#include <vector>

namespace qbdrv {
class CDriveDeviceI;
}

namespace RKUIMFC {

class CComboBoxDrivesList : public QComboBox {
public:
    // device lists the drives; null asks the machine.
    explicit CComboBoxDrivesList(QWidget* parent = nullptr, qbdrv::CDriveDeviceI* device = nullptr);

    static constexpr int kItemHeight = 16;
    static constexpr int kDefaultDropDownHeight = 100;

    // Drop-down width (0 or less: the combo's width) and height (0 or less: 100 pixels).
    void Initialize(int width = 0, int height = 0);
    void RefreshDrives();
    // The root of the selected drive, empty when none is selected.
    std::wstring GetSelectedDrive() const;
    // Selects the drive with this root (an exact match first, else one that differs only in
    // case); false when there is none.
    bool SelectDrive(const std::wstring& root);

    // The name shown for a drive root: the volume's label with the mount point, else the
    // mount point.
    static QString DriveDisplayName(const std::wstring& root);

    void showPopup() override;

private:
    qbdrv::CDriveDeviceI* m_device;
    int m_dropWidth = 0;
    int m_dropHeight = kDefaultDropDownHeight;
    std::vector<std::wstring> m_roots;
};

}  // namespace RKUIMFC
