// The exchange wizard's export of a catalogue of 100,000 items (1,000 folders of 99 files):
// the wizard shown offscreen, catalogue data chosen, the path typed and Finish, then the
// command it left run as the export command runs it, against the XML export command run
// alone on the same catalogue. The wizard's figure should stay within 1.05 times the
// command's.
//
// The description dialog's preview of 100,000 names (each set as its sample, as the
// command sets the first item's alias, with the dialog shown, then one turn of the event
// loop, after which the preview must show the last name's description), against the
// conversion alone over the same names. The preview's figure should stay within 1.2 times
// the conversion's.
//
// QB_BENCH_XML_ITEMS sets the sizes (default 100000).

#include "bench/support/BenchFolderCatalog.h"
#include "dialogs/describe/CDlgDescriptionFromAlias.h"
#include "dialogs/exchange/CatalogExchangeWizard.h"
#include "model/access/CVQStrProcDescFromAliasImpl.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "platform/win/StrConv.h"
#include "services/exchange/xml/CCmdCatalogExportXMLImpl.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QWizard>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using qbbench::Require;

// A saved catalogue of n items, made once.
struct SWizardSource {
    ItemCatalogFixture f;
    explicit SWizardSource(std::int64_t n) { qbbench::MakeFolderCatalog(f, n); }
};

// Emptied before the process ends: a catalogue closes while the pools it uses still live.
std::unique_ptr<SWizardSource>& WizardSourceSlot()
{
    static std::unique_ptr<SWizardSource> made;
    return made;
}

// Made on first use: a run of the description benchmarks alone makes none.
std::unique_ptr<SWizardSource>& WizardSource()
{
    std::unique_ptr<SWizardSource>& made = WizardSourceSlot();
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
    auto* data = qobject_cast<QRadioButton*>(QBUI::FindWidgetById(&wizard, QBUI::CVQPropPageCatExpSelKind::kIdKindData));
    Require(data != nullptr, "kind page");
    data->setChecked(true);
    wizard.next();
    auto* field = qobject_cast<QLineEdit*>(QBUI::FindWidgetById(wizard.currentPage(), QBUI::CVQPropPageCatExpData::kIdPath));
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

// File names as a disc holds them: words joined by "_", "-" and ".", stop words among them,
// a number, an extension.
const std::vector<std::wstring>& DescriptionNames()
{
    static const std::vector<std::wstring> names = [] {
        const wchar_t* words[] = {L"the", L"best", L"of", L"summer", L"live", L"at", L"home", L"and", L"away"};
        const wchar_t* joins[] = {L"_", L"-", L"."};
        std::vector<std::wstring> made;
        const auto n = static_cast<std::size_t>(qbbench::XmlBenchItems());
        made.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            std::wstring name;
            for (std::size_t w = 0; w < 4; ++w)
                name += std::wstring(words[(i + w * 7) % std::size(words)]) + joins[(i + w) % std::size(joins)];
            made.push_back(name + std::to_wstring(i) + L".mp3");
        }
        return made;
    }();
    return names;
}

void BM_DescriptionPreview(benchmark::State& state)
{
    const std::vector<std::wstring>& names = DescriptionNames();
    QBUI::CDlgDescriptionFromAlias dialog;
    dialog.show();
    QApplication::processEvents();
    const auto* preview = qobject_cast<const QLabel*>(
        QBUI::FindWidgetById(&dialog, static_cast<int>(QBUI::CDlgDescriptionFromAlias::kPreviewText)));
    const auto* sample = qobject_cast<const QLineEdit*>(
        QBUI::FindWidgetById(&dialog, static_cast<int>(QBUI::CDlgDescriptionFromAlias::kSampleEdit)));
    Require(preview != nullptr && sample != nullptr, "description dialog");
    std::wstring last = names.back();
    Require(CVQStrProcDescFromAliasImpl().Process(last) == S_OK, "conversion");
    const QString expected = QString::fromStdWString(last);
    for (auto _ : state) {
        for (const std::wstring& name : names)
            dialog.SetSampleText(name);
        // The turn of the event loop that follows brings the edit and the preview up to date.
        QApplication::processEvents();
        if (preview->text() != expected || sample->text() != QString::fromStdWString(names.back())) {
            state.SkipWithError("the preview does not show the last name's description");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}

void BM_DescriptionConversionAlone(benchmark::State& state)
{
    const std::vector<std::wstring>& names = DescriptionNames();
    CVQStrProcDescFromAliasImpl processor;
    for (auto _ : state) {
        for (const std::wstring& name : names) {
            std::wstring text = name;
            Require(processor.Process(text) == S_OK, "conversion");
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}

// The baseline first, then the wizard, then the baseline again: the file cache and the
// catalogue's pages are warm for both.
BENCHMARK(BM_ExportCommandAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportThroughWizard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCommandAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionConversionAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionConversionAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A failure's warning must not wait for a user: the run stops on the failure itself.
    QBUI::CTaskDialog::SetAutoAnswerHook([](QMessageBox& box) { box.reject(); });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    WizardSourceSlot().reset();
    benchmark::Shutdown();
    return 0;
}
