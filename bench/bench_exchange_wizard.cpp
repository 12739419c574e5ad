// The exchange wizard's export of a catalogue of 100,000 items (1,000 folders of 99 files):
// the wizard shown offscreen, catalogue data chosen, the path typed and Finish, then the
// command it left run as the export command runs it, against the XML export command run
// alone on the same catalogue. The wizard's figure should stay within 1.05 times the
// command's.
//
// QB_BENCH_XML_ITEMS sets the size (default 100000).

#include "bench/support/BenchFolderCatalog.h"
#include "dialogs/exchange/CatalogExchangeWizard.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "services/exchange/xml/CCmdCatalogExportXMLImpl.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QWizard>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using qbbench::Require;

// A saved catalogue of n items, made once.
struct SWizardSource {
    ItemCatalogFixture f;
    explicit SWizardSource(std::int64_t n) { qbbench::MakeFolderCatalog(f, n); }
};

// Emptied before the process ends: a catalogue closes while the pools it uses still live.
std::unique_ptr<SWizardSource>& WizardSource()
{
    static std::unique_ptr<SWizardSource> made;
    if (!made)
        made = std::make_unique<SWizardSource>(qbbench::XmlBenchItems());
    return made;
}

std::wstring WizardOutput()
{
    return qbwin::Utf8ToWide(
        (std::filesystem::temp_directory_path() / ("qb_bench_exchange_" + std::to_string(getpid()) + ".xml")).string());
}

// The wizard answered as a user answers it: catalogue data, the path, Finish.
int AnswerWizard(QDialog& dialog, const std::wstring& path)
{
    auto& wizard = dynamic_cast<QWizard&>(dialog);
    wizard.show();
    auto* data = qobject_cast<QRadioButton*>(qbui::FindWidgetById(&wizard, QBUI::CVQPropPageCatExpSelKind::kIdKindData));
    Require(data != nullptr, "kind page");
    data->setChecked(true);
    wizard.next();
    auto* field = qobject_cast<QLineEdit*>(qbui::FindWidgetById(wizard.currentPage(), QBUI::CVQPropPageCatExpData::kIdPath));
    Require(field != nullptr, "data page");
    field->setText(QString::fromStdWString(path));
    wizard.button(QWizard::FinishButton)->click();
    return wizard.result();
}

void BM_ExportThroughWizard(benchmark::State& state)
{
    const CVQCatalogPtr& catalog = WizardSource()->f.Catalog();
    const std::wstring out = WizardOutput();
    QBUI::SCatalogExchangeEnv env;
    env.catalog = catalog;
    for (auto _ : state) {
        const QBUI::CommandSlot command = QBUI::RunCatalogExchangeWizard(
            nullptr, true, env, [&](QDialog& dialog) { return AnswerWizard(dialog, out); });
        Require(command && QBUI::ExecuteCatalogExchange(command, nullptr, true), "wizard export");
    }
    std::filesystem::remove(out);
    state.SetItemsProcessed(state.iterations() * qbbench::XmlBenchItems());
}

void BM_ExportCommandAlone(benchmark::State& state)
{
    const CVQCatalogPtr& catalog = WizardSource()->f.Catalog();
    const std::wstring out = WizardOutput();
    for (auto _ : state) {
        auto command = std::make_shared<CCmdCatalogExportXMLImpl>();
        command->SetCatalog(catalog);
        command->SetPath(out);
        Require(command->Execute(nullptr), "export");
    }
    std::filesystem::remove(out);
    state.SetItemsProcessed(state.iterations() * qbbench::XmlBenchItems());
}

// The baseline first, then the wizard, then the baseline again: the file cache and the
// catalogue's pages are warm for both.
BENCHMARK(BM_ExportCommandAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportThroughWizard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCommandAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A failure's warning must not wait for a user: the run stops on the failure itself.
    qbui::CTaskDialog::SetAutoAnswerHook([](QMessageBox& box) { box.reject(); });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    WizardSource().reset();
    benchmark::Shutdown();
    return 0;
}
