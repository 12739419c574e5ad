/*
 * Tests the status object through which a scan's worker thread reports to a polling display, the
 * scope object that changes its state for a while, and the helpers that split paths at mount
 * points. The path helpers take no volume service as an argument; they find the test double that
 * is alive in the test, so it has to be made before they are called.
 */
#include "scan/base/CScanStat.h"
#include "scan/base/CScanStateScope.h"
#include "scan/scanner/ScanPathRoots.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"

#include "core/text/VQPathText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace VQScan;

namespace {

// The display polls while the worker writes: the text is always one the worker wrote whole,
// and the counters end at what the worker added.
TEST(CScanStat, TheDisplayReadsWhatTheWorkerWritesWithoutTornText)
{
    CScanStat status;
    // The texts differ in length and letter, so a read that mixes the two equals neither. At 300
    // characters the first also needs heap memory, which a racing copy would trip over.
    const std::wstring texts[] = {std::wstring(300, L'a'), std::wstring(5, L'b')};
    constexpr int kRounds = 20000;
    // The worker captures by reference, so it is declared after the status and the texts: a
    // jthread joins in its destructor, before they go.
    std::jthread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            status.SetText(texts[i % 2]);
            status.AddFilesScanned(1);
            status.AddNestedFound(2);
        }
    });
    bool torn = false;
    while (status.GetFilesScanned() < kRounds) {
        const std::wstring seen = status.CopyText();
        // Empty text is allowed because the display may look before the worker's first SetText.
        torn = torn || !(seen.empty() || seen == texts[0] || seen == texts[1]);
        if (status.IsChanged())
            status.ClearChanged();
    }
    // The loop can end between the worker's last AddFilesScanned and its last AddNestedFound, so
    // the nested counter is final after the join and not before.
    worker.join();
    EXPECT_FALSE(torn);
    EXPECT_EQ(status.GetNestedFound(), 2 * kRounds);
}

TEST(CScanStat, AStateScopePutsThePreviousStateBackAndMarksEachChange)
{
    auto status = std::make_shared<CScanStat>();
    EXPECT_FALSE(status->IsChanged());
    {
        CScanStateScope scope(status, CScanStat::kStateFullText);
        EXPECT_EQ(status->GetState(), CScanStat::kStateFullText);
        EXPECT_TRUE(status->IsChanged());
        // Cleared inside the scope, so that the mark found after the block can come from nothing
        // but the scope's destructor.
        status->ClearChanged();
    }
    EXPECT_EQ(status->GetState(), CScanStat::kStateScanning);
    EXPECT_TRUE(status->IsChanged());
    EXPECT_FALSE(status->IsTextWanted());
    status->RequestText();
    EXPECT_TRUE(status->IsTextWanted());
}

TEST(ScanPathRoots, PathsHaveTheMountPointThatHoldsThemAsRoot)
{
    ScopedTempDir drive;
    CVolumeServiceTestDouble volumes;
    volumes.SetDrive({drive.WPath(), L"DISC", 7});
    // The drive is registered without a trailing slash while roots are returned with one;
    // IsScanPathRoot accepts both spellings.
    const std::wstring root = drive.WPath() + L"/";
    EXPECT_EQ(GetScanPathRoot(root + L"a/b.txt"), root);
    EXPECT_TRUE(IsScanPathRoot(drive.WPath()));
    EXPECT_TRUE(IsScanPathRoot(root));
    EXPECT_FALSE(IsScanPathRoot(root + L"a"));
    // Blanks around a component are trimmed, so " b " becomes "b".
    EXPECT_EQ(SplitPathBelowRoot(root + L"a/ b /c.txt", root), (std::vector<std::wstring>{L"a", L"b", L"c.txt"}));
    EXPECT_EQ(SplitPathBelowRoot(root, root), std::vector<std::wstring>{});

    // The default name of an entry: the last component; for a drive root its label, else
    // the mount point's name.
    std::wstring name;
    EXPECT_TRUE(GetDefaultEntryName(root + L"photos/", name));
    EXPECT_EQ(name, L"photos");
    EXPECT_TRUE(GetDefaultEntryName(root + L"report.txt", name));
    EXPECT_EQ(name, L"report.txt");
    EXPECT_TRUE(GetDefaultEntryName(root, name));
    EXPECT_EQ(name, L"DISC");
    volumes.SetDrive({drive.WPath(), L"", 7});
    EXPECT_TRUE(GetDefaultEntryName(root, name));
    EXPECT_EQ(name, PathGetFileName(drive.WPath()));
}

} // namespace
