#pragma once
// Tells when volumes come or go: the kernel marks the mount table (/proc/self/mountinfo) with
// an exceptional condition (POLLPRI) whenever it changes; the watcher then reads it again and
// signals the mounts that came and went. Tests watch a file of their own and call Check
// after rewriting it (a plain file never signals by itself).

#include "platform/drives/MountChanges.h"

#include <QObject>

#include <string>
#include <vector>

class QSocketNotifier;

namespace RKUIMFC {

class CMountTableWatcher : public QObject {
    Q_OBJECT
public:
    // Watches the mount table at path (the process's own when empty); without it, nothing
    // is signalled.
    explicit CMountTableWatcher(QObject* parent = nullptr, std::string path = std::string());
    ~CMountTableWatcher() override;

    // Reads the table again and signals what changed since the last reading.
    void Check();

signals:
    void MountsChanged(const qbdrv::SMountChanges& changes);

private:
    std::string m_path;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::vector<qbdrv::SMountEntry> m_table;
};

} // namespace RKUIMFC
