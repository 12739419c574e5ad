// The detail views over a real catalogue opened by the application's models: the scan log
// showing a session of 100,000 entries against reading the same entries through the
// media-reading module into a vector, and the preview pane fitting a 6000 x 4000 stored
// picture against decoding and scaling the same bytes with QImage alone.

#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWidgetMain.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/CVQAppModelItemPreviewImpl.h"
#include "app/models/VQAppModels.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"
#include "catalog/sessions/CCatModuleI.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/resources/VQResources.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "catalog/vfolders/UserItems.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"
#include "views/nav/previews/CItemPreviewDisplayImageImpl.h"
#include "views/nav/previews/CPreviewImageViewer.h"
#include "views/nav/views/CSplitViewSessionData.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace QBUI;

namespace {

const std::size_t kEntries = qbbench::Scaled(100000);
const int kPictureWidth = static_cast<int>(std::max<std::size_t>(qbbench::Scaled(6000), 60));
const int kPictureHeight = kPictureWidth * 2 / 3;
const QSize kWindow(900, 700);

void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// A photograph-like picture (gradients under noise, so that it compresses as photographs
// do) as JPEG bytes.
QByteArray PictureBytes()
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = static_cast<int>(random.bounded(24));
            line[x] = qRgb((x * 255 / image.width() + noise) & 0xFF, (y * 255 / image.height() + noise) & 0xFF,
                           (128 + noise) & 0xFF);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Require(image.save(&buffer, "JPEG", 85), "the picture could not be written");
    return bytes;
}

// The catalogue: a disc of files, a scan session with an entry for each (their reading
// failed, with a few kinds of result), and a picture whose stored preview is the large
// JPEG. Opened by the application's models, as the views find it.
struct SDetailCatalog {
    ScopedTempDir dir;
    std::shared_ptr<CVQAppModelCatalogImpl> catalog =
        std::make_shared<CVQAppModelCatalogImpl>(std::make_shared<CVQAppSettings>());
    std::shared_ptr<CVQAppModelISViewImpl> isView =
        std::make_shared<CVQAppModelISViewImpl>(std::make_shared<CGuiExecutorManualImpl>());
    std::shared_ptr<CVQAppModelItemPreviewImpl> preview = std::make_shared<CVQAppModelItemPreviewImpl>();
    std::shared_ptr<VQReadISMedia::CCatModuleI> sessions;
    std::uint64_t sessionId = 0;
    SISKey picture;
    QByteArray pictureBytes;

    SDetailCatalog()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        Require(InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>()), "the services did not start");
        SetAppModels({catalog, isView, preview});
        Require(catalog->CreateCatalog(dir.WPath("detail.vqdb")) == S_OK, "the catalogue was not made");
        const std::shared_ptr<CVQCatalog> cat = catalog->GetCatalog();
        const auto items = cat->GetISModule();
        CVQISPtr root;
        Require(items->GetRootIS(CVQCatalog::kRootKindDiscs, root) == S_OK, "no root");
        CVQISPtr disc;
        Require(AddVirtualFolder(L"Disc", root, &disc) == S_OK, "no disc");

        if (!cat->GetModule(GUID_CM_ISMediaReader, nullptr))
            Require(cat->LoadModule(GUID_CM_ISMediaReader) == S_OK, "no sessions module");
        CVQCatModulePtr module;
        Require(cat->GetModule(GUID_CM_ISMediaReader, &module), "no sessions module");
        sessions = VQQueryInterface<VQReadISMedia::CCatModuleI>(module, IID_VQReadISMediaCatModuleI);
        Require(sessions != nullptr, "no sessions interface");
        CVQISMediaReaderCallbackPtr callback;
        Require(sessions->BeginSession(nullptr, callback, sessionId) == S_OK, "no session");

        const CVQISPDPtr driver = GetISPDPool().GetByName(L"DrvFSGenericFile");
        Require(driver != nullptr, "no file driver");
        const HRESULT results[] = {E_FAIL, static_cast<HRESULT>(0x80070005), static_cast<HRESULT>(0x80070002),
                                   static_cast<HRESULT>(0x80040154)};
        for (std::size_t i = 0; i < kEntries; ++i) {
            CVQISPtr item;
            Require(items->CreateIS(item) == S_OK, "no item");
            CVQISImplExPtr impl;
            Require(AsISImplEx(item, impl), "no item");
            AttachISPD(*impl, driver);
            const std::wstring name = L"file number " + std::to_wstring(i) + L".dat";
            PutISStringAttr(*impl, L"SDAAls", name);
            PutISStringAttr(*impl, L"SDARPart", name);
            Require(items->AttachIS(disc, item) == S_OK, "an item was not attached");
            SISReadingRecord record;
            record.hr = results[i % std::size(results)];
            Require(callback->OnItemRead(item, record), "an entry was not written");
        }
        VQReadISMedia::CSessionInfo info(sessionId);
        info.SetFilesScanned(static_cast<std::uint32_t>(kEntries));
        Require(callback->EndSession(info) == S_OK, "the session did not end");

        pictureBytes = PictureBytes();
        CVQISPtr item;
        Require(AddVirtualFolder(L"picture", root, &item) == S_OK, "no picture item");
        Require(GetISRef(*item, picture) == 1, "no picture key");
        CVQCatModulePtr previewModule;
        Require(cat->GetModule(GUID_CM_ISPreview, &previewModule), "no preview module");
        const auto previews = VQQueryInterface<VQISPreview::CCatModuleI>(previewModule, IID_VQISPreviewCatModuleI);
        auto file = std::make_shared<CVQFileMemImpl>();
        file->Write(pictureBytes.constData(), static_cast<DWORD>(pictureBytes.size()));
        Require(previews->SetPreviews(item->GetID(),
                                      {std::make_shared<VQISPreview::CISPreviewDataFileImpl>(VQISPreview::kPreviewJpeg, file)},
                                      true) == S_OK,
                "the preview was not stored");
        Require(cat->Save() == S_OK, "the catalogue was not saved");
        preview->SetCurrentIS(picture);
        Require(preview->FindPreview(0, nullptr), "the preview model holds no picture");
    }
};

// Made by the first benchmark that runs; closed before the application object goes.
std::unique_ptr<SDetailCatalog> g_catalog;

SDetailCatalog& Catalog()
{
    if (!g_catalog)
        g_catalog = std::make_unique<SDetailCatalog>();
    return *g_catalog;
}

// The session's entries shown by the scan log's entry list in a window, painted once.
void BM_ScanLogSessionShown(benchmark::State& state)
{
    SDetailCatalog& c = Catalog();
    const auto items = c.catalog->GetCatalog()->GetISModule();
    for (auto _ : state) {
        CSplitViewSessionData list;
        list.SetItemModule(items);
        list.resize(kWindow);
        list.show();
        list.Fill(c.sessions, c.sessionId);
        list.viewport()->repaint();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kEntries));
}
BENCHMARK(BM_ScanLogSessionShown)->Unit(benchmark::kMillisecond);

// The baseline: the same entries read through the module into a vector.
void BM_SessionEntriesRead(benchmark::State& state)
{
    SDetailCatalog& c = Catalog();
    std::size_t read = 0;
    for (auto _ : state) {
        VQReadISMedia::CSession session;
        if (!c.sessions->GetSessionEntries(c.sessionId, session)) {
            state.SkipWithError("the entries could not be read");
            return;
        }
        std::vector<VQReadISMedia::SSessionEntry> entries;
        entries.reserve(session.GetCount());
        VQReadISMedia::SSessionEntry entry;
        for (std::size_t i = 0; session.GetEntry(i, entry); ++i)
            entries.push_back(entry);
        read = entries.size();
        benchmark::DoNotOptimize(entries.data());
    }
    if (read != kEntries)
        state.SkipWithError("not every entry was read");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kEntries));
}
BENCHMARK(BM_SessionEntriesRead)->Unit(benchmark::kMillisecond);

// The image display loads the model's stored picture, fits it to its window and paints.
void BM_PreviewPaneFitsPicture(benchmark::State& state)
{
    SDetailCatalog& c = Catalog();
    QWidget window;
    window.resize(kWindow);
    CItemPreviewDisplayImageImpl display(&window, c.preview, Qt::darkGray);
    display.GetWindow()->setGeometry(QRect(QPoint(0, 0), kWindow));
    window.show();
    QApplication::processEvents();
    // Once untimed: the decoder's plug-in is loaded by the first picture, the window's
    // backing store made by its first paint.
    if (FAILED(display.Load())) {
        state.SkipWithError("the picture was not shown");
        return;
    }
    display.Viewer().viewport()->repaint();
    for (auto _ : state) {
        if (FAILED(display.Load())) {
            state.SkipWithError("the picture was not shown");
            return;
        }
        display.Viewer().viewport()->repaint();
    }
    state.counters["zoom"] = display.Viewer().GetZoom();
}
BENCHMARK(BM_PreviewPaneFitsPicture)->Unit(benchmark::kMillisecond);

// The baseline: the same bytes decoded and scaled to the same window by QImage alone.
void BM_QImageDecodeAndScale(benchmark::State& state)
{
    SDetailCatalog& c = Catalog();
    benchmark::DoNotOptimize(QImage::fromData(c.pictureBytes, "JPEG").constBits());
    for (auto _ : state) {
        QImage image = QImage::fromData(c.pictureBytes, "JPEG");
        if (image.isNull()) {
            state.SkipWithError("the picture did not decode");
            return;
        }
        QImage scaled = image.scaled(kWindow, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
    state.counters["bytes"] = static_cast<double>(c.pictureBytes.size());
}
BENCHMARK(BM_QImageDecodeAndScale)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return qbbench::RunWidgetBenchmarks(argc, argv, {}, [] {
        if (g_catalog)
            g_catalog->catalog->OnAppExit();
        ClearAppModels();
        g_catalog.reset();
    });
}
