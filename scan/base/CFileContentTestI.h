#pragma once
// What a driver whose extensions other kinds of file share adds to its name test: whether
// the file on the disk is of its kind, from the first bytes. The scan asks it, after the
// name test, of the regular files it reaches on the disk; a driver without it takes every
// file its name test takes.

#include <string>

namespace VQScan {

class CFileContentTestI {
public:
    virtual bool AcceptsFileContent(const std::wstring& diskPath) = 0;

protected:
    ~CFileContentTestI() = default;
};

// The driver's answer when it has the test; true otherwise.
template <typename TDriver>
bool DriverAcceptsFileContent(TDriver& driver, const std::wstring& diskPath)
{
    auto* test = dynamic_cast<CFileContentTestI*>(&driver);
    return test == nullptr || test->AcceptsFileContent(diskPath);
}

} // namespace VQScan
