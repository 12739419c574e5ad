#pragma once
// A catalogued disc on a drive whose root is a temporary folder, for tests of the scan
// steps that reach files (element access, drivers, services): the real accessors, the
// origin factories and the attribute keys are registered once per test program, the
// drive is the only one of the volume service's test double, and the disc item carries
// the drive's origin.

#include "scan/base/SScanParams.h"
#include "scan/queue/SScanQueueElement.h"
#include "scan/queue/CScanTaskQueue.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"

#include "core/resources/VQResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CScanDiscFixture : public ::testing::Test {
protected:
    static constexpr DWORD kDiscSerial = 0x1234ABCD;

    // Registers what every such test needs (once) and points the resources at the shipped
    // ones (QB_DATA_DIR is the test program's).
    static void SetUpTestSuite()
    {
        RegisterScanDiscObjects();
#ifdef QB_DATA_DIR // defined for test programs only
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
#endif
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
    static void RegisterScanDiscObjects();

    CScanDiscFixture();

    // An element of a new task for the item, with its own, empty context holder.
    VQScan::SScanQueueElement ElementOf(const CVQISPtr& item);
    // The items below the disc for a relative path ("a/b.txt"), one per component; the last.
    CVQISImplExPtr ItemAt(const std::wstring& relative);

    ScopedTempDir drive;
    std::shared_ptr<CVolumeServiceTestDouble> volumes = std::make_shared<CVolumeServiceTestDouble>();
    CISTreeTestBuilder tree;
    CVQISImplExPtr disc;
    VQScan::CScanTaskQueue queue;
    VQScan::SScanParams params;
};
