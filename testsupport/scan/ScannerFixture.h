#pragma once
// Whole scans into a real catalogue: a drive (a temporary folder standing for a mount point,
// label "DISC") scanned with the program's objects (started once per test program) and the
// default profile of a new catalogue. The questions of a scan get one fixed answer, and a
// breaker can stop it after so many polls. Items are found by their relative parts.

#include "scan/errors/SScanError.h"
#include "scan/errors/ScanErrors.h"
#include "scan/profiles/CProfilesManager.h"
#include "scan/base/SScanParams.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"

#include "catalog/catalog/CVQCatalog.h"

#include "model/events/CVQCmdCallbackI.h"
#include "model/item/CVQISI.h"

#include "core/resources/VQResources.h"
#include "core/uicontext/CVQBreakerI.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CScannerFixture : public ::testing::Test {
protected:
    // Answers every question and notification with the same answer, and keeps their codes
    // and the scan log's record of each (the file, the reader, the text).
    class CAnswers : public CVQCmdCallbackI {
    public:
        void OnBreak() override {}
        LONG Notify(const SCmdCallbackInfo& info) override
        {
            asked.push_back(info.hr);
            VQScan::SScanErrorDisplay record;
            VQScan::FillScanErrorRecord(info, record);
            logged.push_back(std::move(record));
            return answer;
        }
        LONG answer = VQScan::kScanAnswerSkip;
        std::vector<HRESULT> asked;
        std::vector<VQScan::SScanErrorDisplay> logged;
    };
    class CBreakAfter : public CVQBreakerI {
    public:
        bool IsBroken() override { return limit >= 0 && ++polls > limit; }
        int limit = -1; // -1: never
        int polls = 0;
    };

    static void SetUpTestSuite()
    {
#ifdef QB_DATA_DIR // defined for test programs only
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
#endif
        StartCoreObjects();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
    // The program's objects, as the start-up puts them in place (once).
    static void StartCoreObjects();

    void SetUp() override;
    void TearDown() override;

    std::wstring At(const std::string& relative) const { return drive.WPath(relative); }
    CVQISPtr Item(std::uint64_t id);
    // The child of that relative part; null when there is none.
    CVQISPtr Child(const CVQISPtr& parent, const std::wstring& name);
    // The item at the path of relative parts below the item; null when there is none.
    CVQISPtr Walk(CVQISPtr item, const std::vector<std::wstring>& names);
    std::vector<std::wstring> ChildNames(const CVQISPtr& parent);
    DWORD ItemCount();
    HRESULT Scan(const std::vector<std::wstring>& paths, std::uint64_t& entry, bool entryOnly = false);

    ScopedTempDir drive;
    ScopedTempDir files;
    CVolumeServiceTestDouble volumes;
    std::shared_ptr<CVQCatalog> catalog;
    VQScan::CProfilesManager profiles;
    std::shared_ptr<CBreakAfter> breaker = std::make_shared<CBreakAfter>();
    std::shared_ptr<CAnswers> answers = std::make_shared<CAnswers>();
    VQScan::SScanParams params;
    ULONGLONG rootId = 0;
};
