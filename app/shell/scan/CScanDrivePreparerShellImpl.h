#pragma once
// Makes the drive of a scan path ready with the user's help: while the path cannot be read
// or its drive holds no medium, a task box owned by the main window asks to insert the
// medium or mount the drive, with Retry and Cancel. Used before the scan dialog's path is
// scanned and by the engine's scan and update commands for the drive root. GUI thread.

#include "services/commands/scan/CScanDrivePreparerI.h"

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

namespace QBUI {

class CScanDrivePreparerShellImpl : public CScanDrivePreparerI {
public:
    // The box's texts.
    static constexpr UINT kNotReadyInstruction = 7480;
    static constexpr UINT kNotReadyContent = 7481; // %1: the path

    using CReadyCheck = std::function<bool(const std::wstring& path)>;

    // ready: whether the path can be scanned now; empty: it exists, can be read and its
    // drive holds a medium.
    explicit CScanDrivePreparerShellImpl(CReadyCheck ready = {});

    // True once the path is ready; false when the user chose Cancel (or closed the box).
    bool PrepareDrive(std::uintptr_t parentWindow, const std::wstring& path) override;

    static bool IsPathReady(const std::wstring& path);

private:
    CReadyCheck m_ready;
};

} // namespace QBUI
