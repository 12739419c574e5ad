#pragma once
// The core objects that scan-profile tests register in the process-wide pools (once per
// test program): drivers "7Z", "DrvDSVid", "DrvImg", "DrvMp3" (switchable), "DrvFSFile"
// (neither switchable nor configurable) and the five scan services in their start-up order,
// "SS_CRC" switchable only. Every object has options 1 and 2 with defaults 10 and 20.

#include "core/resources/VQResources.h"
#include "model/pluggable/CVQCoreObjectI.h"

#include <gtest/gtest.h>

#include <string>

namespace proftest {

// Registers the objects on the first call; later calls do nothing.
void RegisterProfileTestObjects();
// The registered object of that name (driver or service); null when there is none.
CVQCoreObjectPtr Object(const std::wstring& name);
// Option 1 of the object's current / default set.
LONG CurrentOption(const std::wstring& name);
LONG DefaultOption(const std::wstring& name);
// Puts option 1 and 2 of every object's current set back to 10 and 20.
void ResetOptions();

#ifdef QB_DATA_DIR // defined for test programs
// A suite over the registered objects and the shipped string table (the data folder of the
// source tree, QB_DATA_DIR of the test program).
class ProfileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterProfileTestObjects();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
};
#endif

} // namespace proftest
