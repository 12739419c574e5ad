#include "views/list/displays/CVQISListCtrlWrapperThumbs.h"
#include "views/list/images/ISPreviewPicture.h"
#include "views/list/tests/ListTestCatalog.h"
#include "views/list/tests/TestListView.h"
#include "views/list/tests/TestRows.h"

#include "app/itemtext/ISImagePreview.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "core/uicontext/UIQuestion.h"
#include "testsupport/app/TestProgressPanesHost.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/uicontext/CVQUICntxFactoryWndImpl.h"
#include "uifw/widgets/uicontext/CVQUICntxWndImpl.h"

#include <QBuffer>
#include <QLineEdit>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

using namespace QBUI;

namespace {

std::vector<BYTE> Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return {bytes.begin(), bytes.end()};
}

std::vector<BYTE> Picture(int width, int height, QRgb colour = qRgb(30, 120, 200))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return Encode(image, "PNG");
}

// A PNG whose header claims width x height; the pixel data is never reached.
std::vector<BYTE> PngHeader(quint32 width, quint32 height)
{
    std::vector<BYTE> bytes = Picture(4, 4);
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<BYTE>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<BYTE>(height >> (24 - 8 * i));
    }
    return bytes;
}

// Stored pictures by item id, read on the worker: it counts the reads of each id, can hold
// the first read until released and can take a while per read.
class CTestPictures {
public:
    ThumbsPictureFn Reader()
    {
        return [this](ULONGLONG id, std::vector<BYTE>& bytes) {
            {
                std::unique_lock lock(m_mutex);
                ++m_reads[id];
                ++m_total;
                m_changed.wait(lock, [this] { return !m_hold; });
            }
            if (delay.count() > 0)
                std::this_thread::sleep_for(delay);
            const auto found = pictures.find(id);
            if (found == pictures.end())
                return false;
            bytes = found->second;
            return true;
        };
    }
    void Hold()
    {
        std::lock_guard lock(m_mutex);
        m_hold = true;
    }
    void Release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_hold = false;
        }
        m_changed.notify_all();
    }
    int Reads(ULONGLONG id)
    {
        std::lock_guard lock(m_mutex);
        return m_reads[id];
    }
    int Total()
    {
        std::lock_guard lock(m_mutex);
        return m_total;
    }

    std::map<ULONGLONG, std::vector<BYTE>> pictures;
    std::chrono::milliseconds delay{0};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<ULONGLONG, int> m_reads;
    int m_total = 0;
    bool m_hold = false;
};

class ThumbsEnvTest {
protected:
    ThumbsEnvTest()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        auto factory = std::make_shared<CVQUICntxFactoryWndImpl>(nullptr);
        factory->SetQuestionTable(GetUIQuestionTable());
        GetUICntxFactoryHolder().SetFactory(factory);
    }
    ~ThumbsEnvTest()
    {
        GetUICntxFactoryHolder().SetFactory(nullptr);
        SetRCDllFolder(L"");
    }

    CTestProgressPanesHost host;
    CVQUICntxPtr window = std::make_shared<CVQUICntxWndImpl>();
    VQAppCore::CUIOperationsManagerPtr operations =
        std::make_shared<VQAppCore::CUIOperationsManager>([this] { return window; }, &host);
    CTestListView view;
};

class ThumbsDisplayTest : public ::testing::Test, protected ThumbsEnvTest {
protected:
    void Attach(int count)
    {
        rows = std::make_shared<CTestRows>(NumberedNames(count));
        view.rows = rows;
        display.InitialiseDisplay(nullptr);
        ASSERT_EQ(display.AttachDataAccess(rows), S_OK);
    }
    bool WorkerGone()
    {
        return qbtest::PumpUntil([this] { return !display.IsWorkerRunning() && !display.IsReloadPending(); });
    }
    static std::vector<std::wstring> NumberedNames(int count)
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < count; ++i)
            names.push_back(L"row " + std::to_wstring(i));
        return names;
    }

    CTestPictures pictures;
    CVQISListCtrlWrapperThumbs display{nullptr, &view, nullptr, SThumbsEnv{operations, [this] { return pictures.Reader(); }}};
    std::shared_ptr<CTestRows> rows;
};

} // namespace

// Pictures are fitted into the box, never enlarged; too many bytes or pixels, or no
// picture at all, decode to nothing.
TEST(PreviewPictureTest, DecodesWithinTheLimitsOnly)
{
    std::vector<BYTE> tooLong = Picture(8, 8);
    tooLong.resize(kMaxPreviewBytes + 1);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        QSize expected;
    } cases[] = {
        {"wide", Picture(400, 200), QSize(100, 50)},
        {"tall", Picture(120, 300), QSize(40, 100)},
        {"small", Picture(40, 30), QSize(40, 30)},
        {"jpeg", Encode(QImage(640, 480, QImage::Format_RGB32), "JPEG"), QSize(100, 75)},
        {"empty", {}, QSize()},
        {"over 16 MiB", tooLong, QSize()},
        {"over 40 megapixels", PngHeader(8000, 5001), QSize()},
        {"not a picture", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, QSize()},
    };
    for (const auto& c : cases) {
        const QImage image = DecodePreviewFitted(c.bytes, 100);
        EXPECT_EQ(image.isNull() ? QSize() : image.size(), c.expected) << c.name;
    }
}

// One walk: the picture's cell, the icon's cell for an item without a picture and for one
// whose picture is too large, and the status bar's progress to the end. The worker makes no
// cell: they appear only when the GUI thread takes what it found.
TEST_F(ThumbsDisplayTest, WalkMakesPictureAndIconCellsOnTheGuiThread)
{
    pictures.pictures = {{1, Picture(400, 200)}, {2, PngHeader(8000, 5001)}};
    Attach(3);
    const QPixmap standard = display.GetThumbnails().GetImage(display.GetThumbnails().GetDefaultIndex());
    ASSERT_FALSE(standard.isNull());
    display.Reload();
    EXPECT_TRUE(display.IsWorkerRunning());
    EXPECT_EQ(operations->GetCount(), 1u);
    EXPECT_EQ(display.GetRowCell(0).toImage(), standard.toImage());

    // The worker reads every picture while the GUI thread serves nothing.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pictures.Total() < 3 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(display.GetThumbnails().GetImageCount(), 1);

    ASSERT_TRUE(WorkerGone());
    EXPECT_EQ(operations->GetCount(), 0u);
    EXPECT_EQ(host.Progress()->maximum(), 3);
    EXPECT_EQ(host.Progress()->value(), 3);
    const QImage photo = display.GetRowCell(0).toImage();
    EXPECT_EQ(photo.size(), QSize(100, 100));
    EXPECT_EQ(photo.pixel(50, 50), qRgb(30, 120, 200));
    EXPECT_EQ(photo.pixel(2, 2), ThumbnailBackground().rgb());
    // Below and right of the picture (rows 25..74, columns 0..99) lies its grey shadow.
    EXPECT_NE(photo.pixel(60, 77), ThumbnailBackground().rgb());
    const QImage tooLarge = display.GetRowCell(1).toImage();
    EXPECT_NE(tooLarge, standard.toImage());
    EXPECT_EQ(tooLarge.pixel(50, 50), ThumbnailBackground().rgb());
    EXPECT_EQ(display.GetRowCell(2).toImage(), tooLarge);
    EXPECT_EQ(display.GetThumbnails().GetImageCount(), 3);
    EXPECT_EQ(display.GetViewMode(), kViewModeThumbnails);
}

// Two reloads while the worker runs: the first stops it and waits, the second finds it still
// running; one restart follows when it ends. Meanwhile no row is selected, and a name being
// typed keeps its text: it stays open while the walk stops and on its row when the walk
// starts again, whatever the cells drawn meanwhile.
TEST_F(ThumbsDisplayTest, TwoQuickReloadsGiveOneRestart)
{
    Attach(5);
    display.resize(500, 400);
    display.show();
    pictures.Hold();
    display.Reload();
    ASSERT_TRUE(qbtest::PumpUntil([this] { return pictures.Total() == 1; }));
    display.SetItemSelFocus(SISKey(2, 0), true, true);
    EXPECT_EQ(display.GetSelectedCount(), 1u);
    ASSERT_TRUE(display.EditLabel(SISKey(2, 0)));
    const auto typed = [this] {
        SISKey key;
        std::wstring text;
        return display.GetItemBeingRenamed(key, text) ? std::pair(key, text) : std::pair(SISKey(), std::wstring());
    };
    QLineEdit* editor = display.GetListControl()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed"));

    display.Reload();
    EXPECT_TRUE(display.IsReloadPending());
    display.Reload();
    EXPECT_TRUE(display.IsReloadPending());
    SISKey key;
    EXPECT_EQ(display.GetSelectedCount(), 0u);
    EXPECT_EQ(display.GetFirstSelectedPosition(), 0);
    EXPECT_FALSE(display.GetFocusedItem(key));
    EXPECT_TRUE(display.GetRowCell(0).isNull());
    EXPECT_EQ(typed(), std::pair(SISKey(2, 0), std::wstring(L"typed")));
    EXPECT_EQ(editor->text(), QStringLiteral("typed"));

    pictures.Release();
    ASSERT_TRUE(WorkerGone());
    EXPECT_EQ(pictures.Reads(1), 2);
    EXPECT_EQ(pictures.Reads(5), 1);
    EXPECT_EQ(operations->GetCount(), 0u);
    EXPECT_EQ(typed(), std::pair(SISKey(2, 0), std::wstring(L"typed")));
    EXPECT_TRUE(view.renames.empty());
    qbtest::PumpEvents(30);
    EXPECT_EQ(pictures.Reads(1), 2);
}

// The status bar's Cancel stops the walk after the read under way: that row keeps its cell,
// the rows not walked the default image, and the operation ends once the worker is collected.
TEST_F(ThumbsDisplayTest, TheStatusBarsCancelStopsTheWalk)
{
    pictures.pictures = {{1, Picture(40, 30)}};
    Attach(5);
    const QImage standard = display.GetThumbnails().GetImage(display.GetThumbnails().GetDefaultIndex()).toImage();
    pictures.Hold();
    display.Reload();
    ASSERT_TRUE(qbtest::PumpUntil([this] { return pictures.Total() == 1; }));
    operations->BreakOperations();
    pictures.Release();
    ASSERT_TRUE(WorkerGone());
    EXPECT_EQ(pictures.Total(), 1);
    EXPECT_EQ(operations->GetCount(), 0u);
    EXPECT_NE(display.GetRowCell(0).toImage(), standard);
    EXPECT_EQ(display.GetRowCell(4).toImage(), standard);
}

// A detach stops the walk and waits only for the read under way; nothing found afterwards
// is shown and the operation is over.
TEST_F(ThumbsDisplayTest, DetachReturnsAtOnceAndNoCellFollows)
{
    constexpr int kRows = 2000;
    const std::vector<BYTE> small = Picture(20, 20);
    for (ULONGLONG id = 1; id <= kRows; ++id)
        pictures.pictures[id] = small;
    pictures.delay = std::chrono::milliseconds(1);
    Attach(kRows);
    display.Reload();
    ASSERT_TRUE(qbtest::PumpUntil([this] { return display.GetThumbnails().GetImageCount() > 1; }));

    display.DetachDataAccess();
    const int reads = pictures.Total();
    EXPECT_LT(reads, kRows);
    EXPECT_FALSE(display.IsWorkerRunning());
    EXPECT_EQ(operations->GetCount(), 0u);
    qbtest::PumpEvents(30);
    EXPECT_EQ(pictures.Total(), reads);
    EXPECT_EQ(display.GetThumbnails().GetImageCount(), 1);
    EXPECT_TRUE(display.GetRowCell(0).isNull());
}

// The display over the small catalogue: the photo's stored picture read through the
// catalogue's preview module on the worker, the other items' icons.
class ThumbsCatalogTest : public ListTestCatalog, protected ThumbsEnvTest {};

TEST_F(ThumbsCatalogTest, ShowsTheCatalogueAsThumbnails)
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 + x / 4, 90 + y / 4, 220 - y / 3));
    }
    OpenSmall(Encode(image, "JPEG"));
    auto rows = Rows();
    rows->LoadColumns();
    rows->SetFolder(Load(ids.media));
    view.rows = rows;
    auto catalog = models.catalog;
    CVQISListCtrlWrapperThumbs display(nullptr, &view, nullptr,
                                       SThumbsEnv{operations, [catalog] { return CatalogPictures(catalog->GetCatalog()); }});
    display.InitialiseDisplay(nullptr);
    ASSERT_EQ(display.AttachDataAccess(rows), S_OK);
    display.resize(560, 330);
    display.show();
    display.Reload();
    ASSERT_TRUE(qbtest::PumpUntil([&display] { return !display.IsWorkerRunning(); }));
    EXPECT_TRUE(display.GetThumbnails().HasThumbnail(static_cast<ULONGLONG>(ids.photo.id)));
    EXPECT_FALSE(display.GetThumbnails().HasThumbnail(static_cast<ULONGLONG>(ids.readme.id)));
    const int photo = rows->FindRow(ids.photo);
    const QImage cell = display.GetRowCell(photo).toImage();
    // The centre of the fitted picture, within what JPEG changes.
    const QRgb centre = cell.pixel(50, 50);
    const QRgb stored = image.pixel(320, 240);
    EXPECT_LE(std::abs(qRed(centre) - qRed(stored)) + std::abs(qGreen(centre) - qGreen(stored))
                  + std::abs(qBlue(centre) - qBlue(stored)),
              24);
    SISKey key;
    const QRect rect = display.GetListControl()->visualRect(display.GetListControl()->model()->index(photo, 0));
    ASSERT_TRUE(display.HitTest(rect.center(), key));
    EXPECT_EQ(key, ids.photo);
    qbtest::SaveScreenshot(&display, "list-thumbnails");
    display.DetachDataAccess();
}
