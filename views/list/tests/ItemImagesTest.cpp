/*
 * Checks the pictures that go with list rows: item icons, icons taken from a desktop theme, and
 * the overlay that marks items with notes. An icon request turns an item into an index in a shared
 * image list, and a pixmap is made from that index separately. Rows keep the overlay index they
 * were given, so a note added or deleted later shows only after the row is reset. The theme test
 * changes Qt's application-wide icon settings and puts them back at its end.
 */
#include "views/list/tests/ListTestCatalog.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "views/list/images/CISImageListPixmaps.h"
#include "views/list/images/CISOverlayManager.h"
#include "views/list/images/ISOverlays.h"
#include "views/list/images/CVQISImgLstHolder.h"
#include "testsupport/ScopedTempDir.h"

#include <QIcon>
#include <QImage>

#include <filesystem>

using namespace QBUI;

namespace {

using ItemImagesTest = ListTestCatalog;

TEST_F(ItemImagesTest, OneIconIsOneImageWhateverItemAsksForIt)
{
    OpenSmall();
    CVQISImgLstHolder holder(CVQISImgLstHolder::kLarge);
    EXPECT_EQ(holder.GetImageList().GetImageWidth(), 32);
    // Three plain files share the generic file icon; the folder has its own.
    const int readme = holder.GetIconIndex(Load(ids.readme));
    const int track = holder.GetIconIndex(Load(ids.track));
    const int albums = holder.GetIconIndex(Load(ids.albums));
    ASSERT_GE(readme, 0);
    ASSERT_GE(albums, 0);
    // Counted after every kind of icon used here has been asked for once. Any later growth would
    // mean that an icon was stored a second time.
    const std::size_t images = holder.GetImageList().GetImages().size();
    EXPECT_EQ(holder.GetIconIndex(Load(ids.readme)), readme);
    // Forgotten and cleared items find the same image again: the list does not grow.
    holder.ForgetItemIcon(ids.readme);
    EXPECT_EQ(holder.GetIconIndex(Load(ids.readme)), readme);
    holder.ClearItemIcons();
    EXPECT_EQ(holder.GetIconIndex(Load(ids.track)), track);
    EXPECT_EQ(holder.GetIconIndex(Load(ids.albums)), albums);
    EXPECT_EQ(holder.GetImageList().GetImages().size(), images);
    CISImageListPixmaps pixmaps;
    EXPECT_EQ(pixmaps.GetPixmap(holder.GetImageList(), albums).isNull(), false);
    // An index beyond the list gives a null pixmap instead of failing.
    EXPECT_TRUE(pixmaps.GetPixmap(holder.GetImageList(), 999).isNull());
}

// A themed icon comes at the size asked for although the theme has no picture of that size:
// the next larger one scaled down, else the largest scaled up (large icons were 24 pixels).
TEST(ItemImagePixmapsTest, ThemedIconsComeAtTheSizeAsked)
{
    ScopedTempDir themes;
    // Two fixed sizes, 24 and 48. The picture qb-both exists in each, qb-small only at 24, so one
    // icon has a larger picture to shrink and the other has to be enlarged.
    themes.Write("QbSizes/index.theme", "[Icon Theme]\nName=QbSizes\nDirectories=24x24/mimetypes,48x48/mimetypes\n\n"
                                        "[24x24/mimetypes]\nSize=24\nType=Fixed\n\n[48x48/mimetypes]\nSize=48\nType=Fixed\n");
    const std::pair<const char*, int> pictures[] = {{"24x24/mimetypes/qb-both.png", 24}, {"48x48/mimetypes/qb-both.png", 48},
                                                    {"24x24/mimetypes/qb-small.png", 24}};
    for (const auto& [file, size] : pictures) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        // QImage::save doesn't create folders, so the folder of each picture has to exist first.
        std::filesystem::create_directories((themes.Path() / "QbSizes" / file).parent_path());
        ASSERT_TRUE(image.save(QString::fromStdString((themes.Path() / "QbSizes" / file).string())));
    }
    // Search paths and theme name are global to the application. They are kept here and restored
    // below, or later tests would look for their icons in a deleted folder.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(themes.Path().string())});
    QIcon::setThemeName(QStringLiteral("QbSizes"));
    // Worked through by the rule above: qb-both at 32 comes from the 48 picture and at 16 from the
    // 24 one, and at 48 it fits as it is. qb-small at 32 is the 24 picture enlarged, at 16 the
    // same one reduced.
    const struct {
        const wchar_t* name;
        int size;
    } cases[] = {{L"qb-both", 32}, {L"qb-both", 16}, {L"qb-both", 48}, {L"qb-small", 32}, {L"qb-small", 16}};
    for (const auto& c : cases) {
        SResImage themed;
        // The prefix marks the path as the name of a themed icon rather than a file.
        themed.path = std::wstring(CVQISImgLstHolder::kThemePrefix) + c.name;
        const QPixmap pixmap = MakeImagePixmap(themed, c.size);
        EXPECT_EQ(pixmap.size(), QSize(c.size, c.size)) << QString::fromWCharArray(c.name).toStdString() << " at " << c.size;
    }
    QIcon::setThemeName(theme);
    QIcon::setThemeSearchPaths(paths);
}

TEST_F(ItemImagesTest, RowImagesBySize)
{
    OpenSmall();
    auto rows = Rows();
    rows->LoadColumns();
    rows->SetItems({ids.readme});
    // Image sizes 1 and 2 have icons; any other number tried here, below or above, gives index 0
    // and no error.
    struct SCase {
        int size;
        bool icon;
    } cases[] = {{1, true}, {2, true}, {3, false}, {0, false}};
    for (const SCase& c : cases) {
        const int index = rows->GetImageIndex(0, c.size);
        if (c.icon) {
            EXPECT_GE(index, 0) << c.size;
        } else {
            EXPECT_EQ(index, 0) << c.size;
        }
    }
    // Compared by address: each size keeps one list of its own, and the unknown size 7 falls back
    // to the list of size 2.
    EXPECT_EQ(&rows->GetImageList(1), &rows->GetImageList(1));
    EXPECT_NE(&rows->GetImageList(1), &rows->GetImageList(2));
    EXPECT_EQ(&rows->GetImageList(7), &rows->GetImageList(2));
}

TEST_F(ItemImagesTest, TheNotesOverlayFollowsTheNote)
{
    OpenSmall();
    auto rows = Rows();
    rows->LoadColumns();
    rows->SetItems({ids.photo, ids.song});
    const auto photo = static_cast<unsigned>(rows->FindRow(ids.photo));
    const auto song = static_cast<unsigned>(rows->FindRow(ids.song));
    // The photo has a note in the small catalogue from the start and the song has none, so adding
    // one and deleting the other below turns both results round.
    EXPECT_EQ(rows->GetOverlayIndex(photo), 1);
    EXPECT_EQ(rows->GetOverlayIndex(song), 0);
    // The overlay number 1 is translated into a picture for each image size separately, so both
    // managers have to know it.
    for (int size : {1, 2})
        EXPECT_GE(rows->GetOverlayManager(size)->GetOverlayImage(1), 0) << size;

    CVQCatModuleISNotesPtr notes;
    ASSERT_TRUE(models.notes->GetNotesModule(notes));
    CVQISNotePtr note;
    ASSERT_TRUE(notes->AddISNote(static_cast<std::uint64_t>(ids.song.id), note));
    ASSERT_TRUE(notes->DeleteISNotes(static_cast<std::uint64_t>(ids.photo.id)));
    // Each row's overlay is asked once, not on every repaint: it follows the note when the
    // row is reset, as the list views do on a notes change.
    EXPECT_EQ(rows->GetOverlayIndex(song), 0);
    EXPECT_EQ(rows->GetOverlayIndex(photo), 1);
    rows->ResetRow(song);
    rows->ResetRow(photo);
    EXPECT_EQ(rows->GetOverlayIndex(song), 1);
    EXPECT_EQ(rows->GetOverlayIndex(photo), 0);

    // Loaded while the catalogue is still open, since the manager made after closing needs an item
    // to be asked about.
    CVQISPtr item = Load(ids.song);
    models.catalog->CloseCatalog();
    CISOverlayManagerPtr closed;
    CIndexedImageList images;
    CreateISOverlayManager(images, closed);
    EXPECT_EQ(closed->GetOverlayIndex(item), 0);  // no catalogue, no notes
}

// With no provider there is nothing to add to the image list. An item then gets overlay 0, meaning
// none, and asking for the picture of overlay 1 gives -1.
TEST_F(ItemImagesTest, AManagerWithoutProvidersBindsNothing)
{
    OpenSmall();
    CIndexedImageList images;
    images.CreateList(16, 16, 0);
    CISOverlayManager manager;
    manager.BindImageList(images);
    EXPECT_TRUE(images.GetImages().empty());
    EXPECT_EQ(manager.GetOverlayIndex(Load(ids.photo)), 0);
    EXPECT_EQ(manager.GetOverlayImage(1), -1);
}

} // namespace
