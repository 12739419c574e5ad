#pragma once
// Makes a drive ready before it is scanned (the shell asks for a missing disc or an unready
// drive). The default (CScanDrivePreparerDefaultImpl) only checks that the root is readable.

#include <cstdint>
#include <memory>
#include <string>

class CScanDrivePreparerI {
public:
    virtual ~CScanDrivePreparerI() = default;
    // False: the drive is not ready (or the user gave up); nothing is scanned.
    virtual bool PrepareDrive(std::uintptr_t parentWindow, const std::wstring& rootPath) = 0;
};

using CScanDrivePreparerPtr = std::shared_ptr<CScanDrivePreparerI>;

class CScanDrivePreparerDefaultImpl : public CScanDrivePreparerI {
public:
    // True when the root is a folder that can be listed.
    bool PrepareDrive(std::uintptr_t parentWindow, const std::wstring& rootPath) override;
};
