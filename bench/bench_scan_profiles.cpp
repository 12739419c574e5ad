// The scan-profile dialogs over many profiles and file types:
// - opening the scan-profile manager on a storage of 200 profiles and confirming one edit in
//   the editor sheet, against loading the same storage and saving one changed profile with
//   the profiles manager alone (the goal: at most 1.5 times; each runs twice, alternately);
// - showing the full-text page with 2,000 document types, against a bare QTreeView over a
//   QStandardItemModel of 2,000 checkable rows under one parent.

#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWidgetMain.h"
#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "dialogs/scan/pages/CScanProfileSheet.h"
#include "dialogs/scan/pages/CVQPropPageCOConfigUIFTIndexImpl.h"
#include "dialogs/scan/pages/CVQPropPageScanProfileCommon.h"
#include "dialogs/scan/profiles/CVQDlgManageScanProfiles.h"
#include "fulltext/readers/CDocReaderFactoryIFilterImpl.h"
#include "fulltext/readers/CDocReaderFactoryPlainTextImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/Guid.h"
#include "scan/profiles/CProfilesManager.h"
#include "testsupport/ScopedTempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::size_t kProfiles = qbbench::Scaled(200) < 2 ? 2 : qbbench::Scaled(200);
const std::size_t kFileTypes = qbbench::Scaled(2000) < 2 ? 2 : qbbench::Scaled(2000);

// A folder storage holding the profiles.
struct SProfileStorage {
    ScopedTempDir dir;
    std::shared_ptr<CVQStorageI> storage;

    SProfileStorage()
    {
        std::filesystem::create_directories(dir.Path() / "profiles");
        storage = std::make_shared<CVQStorageFSImpl>(dir.WPath("profiles"));
        VQScan::CProfilesManager profiles;
        profiles.Load(storage);
        for (std::size_t i = 0; i < kProfiles; ++i) {
            VQScan::CProfile profile;
            profile.SetName(L"Profile " + std::to_wstring(i));
            profile.SetDescription(L"Bench profile " + std::to_wstring(i));
            profile.SetGUID(qbwin::CreateGuid());
            profiles.SaveProfile(profile, L"p" + std::to_wstring(i) + L".prf");
        }
    }
};

void BM_ManagerOpenedAndOneEditConfirmed(benchmark::State& state)
{
    SProfileStorage profiles;
    int round = 0;
    for (auto _ : state) {
        QBUI::CVQDlgManageScanProfiles dialog([&](std::shared_ptr<VQScan::CProfilesManager>& loaded) {
            auto manager = std::make_shared<VQScan::CProfilesManager>();
            const HRESULT hr = manager->Load(profiles.storage);
            loaded = manager;
            return hr;
        });
        dialog.show();
        dialog.GetList()->setCurrentRow(1);
        const QString name = QStringLiteral("Renamed %1").arg(++round);
        QTimer::singleShot(0, [&name] {
            auto* sheet = qobject_cast<QBUI::CScanProfileSheet*>(QApplication::activeModalWidget());
            if (!sheet)
                return;
            if (auto* edit = qobject_cast<QLineEdit*>(
                    QBUI::FindWidgetById(sheet->GetPage(0), QBUI::CVQPropPageScanProfileCommon::kIdName)))
                edit->setText(name);
            sheet->accept();
        });
        dialog.OnEditProfile();
        if (dialog.GetList()->findItems(name, Qt::MatchExactly).isEmpty())
            state.SkipWithError("the edit was not confirmed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_ProfilesLoadedAndOneSavedAlone(benchmark::State& state)
{
    SProfileStorage profiles;
    int round = 0;
    for (auto _ : state) {
        VQScan::CProfilesManager manager;
        manager.Load(profiles.storage);
        VQScan::SProfileInfo info;
        for (std::size_t i = 0; i < manager.GetProfileCount(); ++i)
            manager.GetProfileInfoAt(i, info); // what a list shows
        std::shared_ptr<VQScan::CProfile> profile;
        manager.GetProfileAt(0, profile);
        profile->SetName(L"Renamed " + std::to_wstring(++round));
        if (FAILED(manager.SaveModified()))
            state.SkipWithError("the profile was not saved");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The window's cost is read against its baseline in the same process, and the baseline (the
// profiles' files read and one written) moves with the shared disk: each warms up before its
// timing (the first opening pays for fonts and styles once per process), runs long enough
// that a slow moment moves its figure little, and the two alternate, twice each.
void ProfileRuns(benchmark::internal::Benchmark* run)
{
    run->Unit(benchmark::kMillisecond);
    if (!qbbench::Smoke())
        run->MinWarmUpTime(0.3)->MinTime(1.5);
}
BENCHMARK(BM_ManagerOpenedAndOneEditConfirmed)->Apply(ProfileRuns);
BENCHMARK(BM_ProfilesLoadedAndOneSavedAlone)->Apply(ProfileRuns);
BENCHMARK(BM_ManagerOpenedAndOneEditConfirmed)->Apply(ProfileRuns);
BENCHMARK(BM_ProfilesLoadedAndOneSavedAlone)->Apply(ProfileRuns);

std::vector<SIFilterInfo> FileTypes()
{
    std::vector<SIFilterInfo> filters;
    for (std::size_t i = 0; i < kFileTypes; ++i)
        filters.push_back({L".t" + std::to_wstring(i), L"Type " + std::to_wstring(i), L"Filter", {}});
    return filters;
}

void BM_FullTextPageWithManyTypes(benchmark::State& state)
{
    const std::vector<SIFilterInfo> filters = FileTypes();
    for (auto _ : state) {
        auto profile = std::make_shared<VQScan::CProfile>();
        QBUI::CScanProfileSheet sheet;
        auto* page = new QBUI::CVQPropPageCOConfigUIFTIndexImpl(
            L"File contents", profile, std::make_shared<QBUI::CVQPropPageScanProfileContext>(),
            [&filters](std::vector<SIFilterInfo>& list) { list = filters; });
        sheet.AddPage(page);
        sheet.Create();
        sheet.resize(720, 420);
        sheet.show();
        QApplication::processEvents();
        if (!page->GetMasksItem() || page->GetMasksItem()->GetChildren().size() != filters.size())
            state.SkipWithError("not every type was shown");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFileTypes));
}
BENCHMARK(BM_FullTextPageWithManyTypes)->Unit(benchmark::kMillisecond);

void BM_BareTreeWithManyCheckableRows(benchmark::State& state)
{
    const std::vector<SIFilterInfo> filters = FileTypes();
    for (auto _ : state) {
        QTreeView view;
        QStandardItemModel model;
        auto* parent = new QStandardItem(QStringLiteral("File masks"));
        for (const SIFilterInfo& filter : filters) {
            auto* row = new QStandardItem(QString::fromStdWString(filter.key.substr(1)));
            row->setCheckable(true);
            row->setToolTip(QString::fromStdWString(filter.description));
            parent->appendRow(row);
        }
        model.appendRow(parent);
        view.setModel(&model);
        view.expandAll();
        view.resize(720, 420);
        view.show();
        QApplication::processEvents();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFileTypes));
}
BENCHMARK(BM_BareTreeWithManyCheckableRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qbbench::RunWidgetBenchmarks(argc, argv, [] {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        GetDocReaderFactPool().Register(std::make_shared<VQISFTIndex::CDocReaderFactoryIFilterImpl>());
        GetDocReaderFactPool().Register(std::make_shared<VQISFTIndex::CDocReaderFactoryPlainTextImpl>());
    });
}
