#pragma once
// The drivers the new-profile wizard names beside the profile tests' objects: the two
// file-system drivers and the help-file driver, each one a profile can switch off.

#include "model/coreobjects/CoreObjectPools.h"
#include "testsupport/model/CISPDTestDouble.h"

namespace wiztest {

class CSwitchableWizardDriver : public CISPDTestDouble {
public:
    explicit CSwitchableWizardDriver(std::wstring name) : CISPDTestDouble(std::move(name), {}) {}

protected:
    void GetObjectFlags(bool& configurable, bool& switchable) override
    {
        configurable = false;
        switchable = true;
    }
};

// Registers them on the first call of the test program.
inline void RegisterWizardDrivers()
{
    static const bool registered = [] {
        for (const wchar_t* name : {L"DrvFSGenericFile", L"DrvFSDirectory", L"DrvCHM"})
            GetISPDPool().Register(std::make_shared<CSwitchableWizardDriver>(name));
        return true;
    }();
    (void)registered;
}

} // namespace wiztest
