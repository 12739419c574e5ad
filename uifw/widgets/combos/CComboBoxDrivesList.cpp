/*
 * Fills a combo box from the drive device and maps the selected entry back to a drive root.
 * m_roots runs parallel to the items, so an item's index is also the index of its root, and
 * RefreshDrives rebuilds both together.
 */
#include "uifw/widgets/combos/CComboBoxDrivesList.h"

#include "core/drives/VQDriveHelpers.h"
#include "platform/win/StrConv.h"

#include <QAbstractItemView>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStorageInfo>

namespace RKUIMFC {

namespace {

QString RootText(const std::wstring& root)
{
    return QString::fromStdString(qbwin::WideToUtf8(root));
}

}  // namespace

CComboBoxDrivesList::CComboBoxDrivesList(QWidget* parent, qbdrv::CDriveDeviceI* device)
    : QComboBox(parent), m_device(device ? device : &GetMachineDriveDevice())
{
    setEditable(false);
    setIconSize(QSize(kItemHeight, kItemHeight));
}

void CComboBoxDrivesList::Initialize(int width, int height)
{
    m_dropWidth = width;
    m_dropHeight = height > 0 ? height : kDefaultDropDownHeight;
    // The height becomes a number of whole rows: 100 pixels at 16 each give 6. A height below one
    // row still shows one.
    setMaxVisibleItems(std::max(1, m_dropHeight / kItemHeight));
}

QString CComboBoxDrivesList::DriveDisplayName(const std::wstring& root)
{
    const QString path = RootText(root);
    QString mountPoint = path;
    // QStorageInfo reports root paths without a trailing slash, so "/media/usb/" is compared as
    // "/media/usb"; the size check keeps "/" itself intact.
    if (mountPoint.size() > 1 && mountPoint.endsWith(QLatin1Char('/'))) {
        mountPoint.chop(1);
    }
    const QStorageInfo storage(mountPoint);
    // Only the volume mounted at the root itself names it (a folder that is no mount point
    // would give the label of the volume above it).
    if (storage.isValid() && storage.rootPath() == mountPoint && !storage.name().isEmpty()) {
        return QStringLiteral("%1 (%2)").arg(storage.name(), mountPoint);
    }
    return mountPoint;
}

void CComboBoxDrivesList::RefreshDrives()
{
    const int oldIndex = currentIndex();
    // Read before m_roots is cleared, since afterwards the index could no longer be turned into a
    // root.
    const std::wstring oldRoot = GetSelectedDrive();

    m_roots.clear();
    clear();
    std::vector<std::wstring> roots;
    GetLogicalDriveList(false, 0, roots, *m_device);
    const QFileIconProvider icons;
    for (const std::wstring& root : roots) {
        const QFileInfo info(RootText(root));
        QIcon icon = info.exists() ? icons.icon(info) : QIcon();
        if (icon.isNull()) {
            icon = icons.icon(QAbstractFileIconProvider::Drive);
        }
        const int index = count();
        addItem(icon, DriveDisplayName(root), index);
        m_roots.push_back(root);
    }

    if (!oldRoot.empty() && SelectDrive(oldRoot)) {
        return;
    }
    // With old index 3 and two drives left, entry 1 is selected; an old index of -1 selects the
    // first.
    setCurrentIndex(std::max(0, std::min(oldIndex, count() - 1)));
}

std::wstring CComboBoxDrivesList::GetSelectedDrive() const
{
    const int index = currentIndex();
    // The upper bound matters during a refresh: the first addItem can select its item and signal
    // the change before the root is pushed, and a handler asking then gets an empty string.
    if (index < 0 || static_cast<std::size_t>(index) >= m_roots.size()) {
        return {};
    }
    return m_roots[static_cast<std::size_t>(index)];
}

bool CComboBoxDrivesList::SelectDrive(const std::wstring& root)
{
    // Mount points differ by case on this system: an exact match wins over a case-blind one.
    int found = -1;
    for (std::size_t i = 0; i < m_roots.size() && found < 0; ++i) {
        if (m_roots[i] == root) {
            found = static_cast<int>(i);
        }
    }
    const QString wanted = RootText(root);
    // Skipped once the exact pass has found something. With "/media/USB" and "/media/usb" both
    // listed, each is still reachable by its exact spelling.
    for (std::size_t i = 0; i < m_roots.size() && found < 0; ++i) {
        if (RootText(m_roots[i]).compare(wanted, Qt::CaseInsensitive) == 0) {
            found = static_cast<int>(i);
        }
    }
    if (found < 0) {
        return false;
    }
    setCurrentIndex(found);
    return true;
}

void CComboBoxDrivesList::showPopup()
{
    // Worked out at each opening, so without a fixed width the list follows a resized combo.
    view()->setMinimumWidth(m_dropWidth > 0 ? m_dropWidth : width());
    QComboBox::showPopup();
}

}  // namespace RKUIMFC
