#include "uifw/widgets/drives/CMountTableWatcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace RKUIMFC {

namespace {

constexpr const char* kOwnMountTable = "/proc/self/mountinfo";

} // namespace

CMountTableWatcher::CMountTableWatcher(QObject* parent, std::string path)
    : QObject(parent), m_path(path.empty() ? std::string(kOwnMountTable) : std::move(path))
{
    m_table = qbdrv::ReadMountTable(m_path);
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // The mount table reports a change as an exceptional condition, not as readable data;
    // the kernel lowers it once it was polled.
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { Check(); });
}

CMountTableWatcher::~CMountTableWatcher()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void CMountTableWatcher::Check()
{
    std::vector<qbdrv::SMountEntry> table = qbdrv::ReadMountTable(m_path);
    const qbdrv::SMountChanges changes = qbdrv::CompareMountTables(m_table, table);
    m_table = std::move(table);
    if (!changes.Empty())
        emit MountsChanged(changes);
}

} // namespace RKUIMFC
