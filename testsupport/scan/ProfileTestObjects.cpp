/*
 * Fills the process-wide driver and service pools with doubles whose option values are known, then
 * reads or restores those values by object name. Registration has to come before the lookups. The
 * objects live on from one test to the next, so a test that changes current options leaves them
 * changed until ResetOptions runs.
 */
#include "testsupport/scan/ProfileTestObjects.h"

#include "model/coreobjects/CoreObjectPools.h"
#include "testsupport/model/CISPDTestDouble.h"
#include "testsupport/model/CScanSvcTestDouble.h"

#include <gtest/gtest.h>

namespace proftest {

namespace {

// A driver with options 1 and 2 and the switch flags of a driver a profile can turn off.
class CSwitchableDriver : public CISPDTestDouble {
public:
    CSwitchableDriver(std::wstring name, bool switchable)
        : CISPDTestDouble(std::move(name), {}), m_switchable(switchable)
    {
    }

protected:
    bool GetOptionIDs(const PropID*& ids, std::size_t& count) override
    {
        // The caller receives a pointer to this array, so it must outlive the call.
        static const PropID kIds[] = {1, 2};
        ids = kIds;
        count = 2;
        return true;
    }
    void FillDefaultOptions(CVQPropSetI& props) override
    {
        props.SetValue(1, PropValue(LONG{10}));
        props.SetValue(2, PropValue(LONG{20}));
    }
    void GetObjectFlags(bool& configurable, bool& switchable) override
    {
        configurable = false;
        switchable = m_switchable;
    }

private:
    bool m_switchable;
};

LONG Option(const CVQPropSetPtr& set)
{
    // The value -1 differs from both defaults, so a failed read can't pass for one. A missing set
    // or option also fails the test here, while CurrentOption and DefaultOption return -1 for a
    // missing object without a failure.
    LONG value = -1;
    EXPECT_TRUE(set && set->GetValueInt(1, value));
    return value;
}

} // namespace

void RegisterProfileTestObjects()
{
    // The initialiser of a local static runs once, so repeated calls can't put a second set of
    // objects into the pools.
    static const bool registered = [] {
        for (const wchar_t* name : {L"DrvFSFile", L"7Z", L"DrvDSVid", L"DrvImg", L"DrvMp3"})
            GetISPDPool().Register(std::make_shared<CSwitchableDriver>(name, std::wstring(name) != L"DrvFSFile"));
        for (const wchar_t* name : {L"SS_DescRtrv", L"SS_CDA", L"SS_CRC", L"SS_ISPreviewRtrv", L"SS_ISFTIndex"}) {
            const bool configurable = std::wstring(name) != L"SS_CRC";
            GetScanSvcPool().Register(std::make_shared<CScanSvcTestDouble>(name, configurable, true));
        }
        return true;
    }();
    (void)registered;
}

CVQCoreObjectPtr Object(const std::wstring& name)
{
    CVQCoreObjectPtr object;
    FindCoreObjectByName(name, &object);
    return object;
}

LONG CurrentOption(const std::wstring& name)
{
    auto object = Object(name);
    return object ? Option(object->GetProps()) : -1;
}

LONG DefaultOption(const std::wstring& name)
{
    auto object = Object(name);
    return object ? Option(object->GetDefaultProps()) : -1;
}

void ResetOptions()
{
    // This list repeats the names registered above; an object added there but not here would keep
    // its changed options.
    for (const wchar_t* name : {L"DrvFSFile", L"7Z", L"DrvDSVid", L"DrvImg", L"DrvMp3", L"SS_DescRtrv", L"SS_CDA",
                                L"SS_CRC", L"SS_ISPreviewRtrv", L"SS_ISFTIndex"}) {
        if (auto object = Object(name)) {
            object->GetProps()->SetValue(1, PropValue(LONG{10}));
            object->GetProps()->SetValue(2, PropValue(LONG{20}));
        }
    }
}

} // namespace proftest
