// Dragging catalogue items between the rows of a folder list with the toolkit's own mouse
// events: an unselected row is dragged alone, a drop where some items cannot go asks
// whether the others move, a folder never goes onto itself or below; the drag image of one
// item and of several.

#include "views/list/dnd/CDragFeatureISMoveImpl.h"
#include "views/list/dnd/CDragFeatureSupportISViewImpl.h"
#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/list/tests/ListTestCatalog.h"
#include "views/list/tests/TestUIOperations.h"

#include "catalog/catalog/CVQCatalog.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/dnd/CDragDropHookQtImpl.h"
#include "uifw/widgets/dnd/CDragImagePixmap.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace QBUI;

namespace {

// Fixture with a real window holding a folder list of ids.media. Mouse events go to the window of
// the frame, the hook passes them to the drag controller, and the outcome is read from the
// controller, the cursor and the parents stored in the catalogue. Questions the drop asks are
// recorded and answered from answerYes.
class ItemDragDropTest : public ListTestCatalog {
protected:
    void SetUp() override
    {
        ListTestCatalog::SetUp();
        OpenSmall();
        // The environment is filled in before the view is built from it, since the view takes its
        // operations, drag controller and question callback from there.
        env.operations = ui.operations;
        env.drag.controller = controller;
        // Captures the fixture, not a value, so a test can change answerYes after SetUp and the
        // next question gets the new answer.
        env.drag.askYesNo = [this](const std::wstring& text) {
            questions.push_back(text);
            return answerYes;
        };
        frame.resize(640, 360);
        frame.move(40, 40);
        view = std::make_shared<CAppViewCatListImpl>(7, env);
        host = view->CreateWnd(&frameHost, kCatListControlId);
        view->OnCreated();
        QBUI::CWidgetHostWnd::WidgetOf(host.get())->setGeometry(0, 0, 640, 360);
        frame.show();
        // The mouse helpers need a window that is really on screen: row positions are read from
        // the laid out control, and events are sent to the native window handle.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QBUI::CDragDropHookQtImpl::Hook(*controller, &frame);
        // The current item is set before Initialise, so that the list has the rows of ids.media
        // when a test begins.
        models.view->SetCurrentIS(Load(ids.media), 0, 0);
        ASSERT_EQ(view->Initialise(Catalog()), S_OK);
        ASSERT_NE(view->GetDragSupport(), nullptr);
    }
    // Takes things down in dependency order: a drag a test left running, the mouse button, the
    // view, its host window, and last the catalogue that the view reads.
    void TearDown() override
    {
        controller->CancelDrag();
        // Tests such as the one that starts a drag and then fails an assertion would leave the
        // button down. The release keeps that state from reaching the next test.
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
        view->Release();
        host.reset();
        view.reset();
        ListTestCatalog::TearDown();
    }

    // Asked anew on each use, because changing the view mode can put another control in place and
    // a kept pointer would be stale.
    QAbstractItemView* Control() { return qobject_cast<QAbstractItemView*>(view->GetCurrentDisplay()->GetControl()); }
    // The middle of the name cell of the key's row, in the frame.
    QPoint RowAt(const SISKey& key)
    {
        QAbstractItemView* control = Control();
        for (int row = 0; row < static_cast<int>(view->GetRowCount()); ++row) {
            SISKey at;
            if (view->GetCurrentDisplay()->GetItemKeyAt(row, at) && at == key) {
                const QRect r = control->visualRect(control->model()->index(row, 0));
                // visualRect gives viewport coordinates, but the events are sent to the frame's
                // window, so the point is mapped up to the frame. The 20 pixels keep it inside the
                // cell and off its left edge.
                return control->viewport()->mapTo(&frame, QPoint(r.left() + 20, r.center().y()));
            }
        }
        // Records the failure without stopping the test. The caller gets the point (0, 0) and goes
        // on.
        ADD_FAILURE() << "no row of the item";
        return {};
    }
    // A full click, press and release, so it changes the selection without starting a drag. With
    // the control key it adds the row to the selection.
    void Press(const SISKey& key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, modifiers, RowAt(key));
    }
    // Presses on the key's row and moves past the start distance.
    void StartOn(const SISKey& key)
    {
        // The position is taken once, before the press, so that the move is measured from the very
        // point pressed. With a start distance of 10 the pointer goes 14 pixels to the right and
        // stays at the same height. The button is left down for DropOn or CancelDrag.
        const QPoint at = RowAt(key);
        QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseMove(frame.windowHandle(), at + QPoint(QApplication::startDragDistance() + 4, 0));
    }
    void DropOn(const SISKey& key)
    {
        // The move comes before the release so that the drag has seen the target row, and judged
        // it, by the time the button goes up.
        QTest::mouseMove(frame.windowHandle(), RowAt(key));
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, RowAt(key));
    }
    // Keys of the items in the running drag, in the order the drag holds them. The result is empty
    // when no drag runs or when its data is of another type, so a comparison with the expected
    // keys also proves that a drag has started.
    SISKeyArray Dragged()
    {
        SISKeyArray keys;
        const RKUIMFC::CDragTaskPtr task = controller->GetDragTask();
        const auto* moved = task ? dynamic_cast<const CDragFeatureISMoveImpl*>(task->GetDragData().get()) : nullptr;
        for (std::size_t i = 0; moved && i < moved->GetItems()->GetCount(); ++i)
            keys.emplace_back(static_cast<LONGLONG>(moved->GetItems()->GetAt(i)->GetID()), 0);
        return keys;
    }
    // Asks the catalogue, not the list, so a test sees whether the move was really stored. If the
    // call fails, the failure is recorded and the key has id 0.
    SISKey ParentOf(const SISKey& key)
    {
        ULONGLONG parent = 0;
        EXPECT_EQ(Catalog()->GetISModule()->GetISParentID(static_cast<ULONGLONG>(key.id), parent), S_OK);
        return SISKey(static_cast<LONGLONG>(parent), 0);
    }
    static Qt::CursorShape Cursor()
    {
        const QCursor* c = QGuiApplication::overrideCursor();
        // Without an override cursor this gives a shape that no test expects, so a missing drag
        // cursor can't pass for the arrow or the forbidden sign.
        return c ? c->shape() : Qt::BitmapCursor;
    }

    STestUIOperations ui;
    RKUIMFC::CDragDropControllerPtr controller = std::make_shared<RKUIMFC::CDragDropController>();
    SCatListViewEnv env;
    QWidget frame;
    // Built from the address of frame, so frame has to be declared before it. Members are also
    // destroyed in reverse, which lets the host go first.
    QBUI::CWidgetHostWnd frameHost{&frame, false};
    std::shared_ptr<CAppViewCatListImpl> view;
    std::shared_ptr<CHostWndI> host;
    std::vector<std::wstring> questions;
    bool answerYes = true;
};

TEST_F(ItemDragDropTest, AnUnselectedRowIsDraggedAloneOntoAFolder)
{
    // Selects another row than the one dragged next. If the drag took the selection as it stood,
    // Dragged() would give the photo instead of the link.
    Press(ids.photo);
    StartOn(ids.link);
    ASSERT_TRUE(controller->GetDragTask()) << "the drag started";
    EXPECT_EQ(Dragged(), SISKeyArray{ids.link});
    SISKey focused;
    SISKeyArray selected;
    ASSERT_TRUE(view->GetSelection(focused, selected));
    EXPECT_EQ(selected, SISKeyArray{ids.link});

    QTest::mouseMove(frame.windowHandle(), RowAt(ids.albums));
    EXPECT_EQ(Cursor(), Qt::ArrowCursor);
    qbtest::SaveScreenshot(&frame, "list_drag_over_folder");
    DropOn(ids.albums);
    EXPECT_FALSE(controller->GetDragTask());
    // A single item that may go to the target moves at once; the question is only for a mixed
    // selection.
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(ParentOf(ids.link), ids.albums);
}

// A file cannot be moved (it belongs to its disc); a web link can. Dragged together onto a
// folder, the user is asked; Yes moves the link, No moves nothing.
TEST_F(ItemDragDropTest, SomeRefusedItemsAskWhetherTheOthersMove)
{
    struct SCase {
        const char* what;
        bool yes;
        SISKey linkParent;
    };
    const SCase cases[] = {
        {"Yes moves the others", true, ids.albums},
        {"No moves none", false, ids.media},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the link back into ids.media, since the "Yes" case has moved it to Albums. The list
        // is then refreshed, or RowAt would find no row for the link in the second case.
        ASSERT_EQ(Catalog()->GetISModule()->MoveIS(Load(ids.link), Load(ids.media)), S_OK);
        view->ShowPendingFolder();
        questions.clear();
        answerYes = c.yes;
        Press(ids.song);
        // The control key keeps the song selected. The drag then starts on a row that is already
        // part of the selection and so takes both items.
        Press(ids.link, Qt::ControlModifier);
        StartOn(ids.link);
        ASSERT_TRUE(controller->GetDragTask());
        EXPECT_EQ(Dragged().size(), 2u);
        DropOn(ids.albums);
        EXPECT_EQ(questions.size(), 1u);
        // The link's parent follows the answer, while the song stays where it is in both cases:
        // Yes moves what can go and doesn't force the rest.
        EXPECT_EQ(ParentOf(ids.link), c.linkParent);
        EXPECT_EQ(ParentOf(ids.song), ids.media);
    }
}

TEST_F(ItemDragDropTest, AFolderIsRefusedOntoItselfAndBelowItself)
{
    const CVQISPtr below = MakeFolder(Load(ids.albums), L"Live");
    StartOn(ids.albums);
    ASSERT_TRUE(controller->GetDragTask());
    // Still on the dragged folder's own row, two pixels off the point RowAt gives, so the target
    // under the pointer is the folder itself.
    QTest::mouseMove(frame.windowHandle(), RowAt(ids.albums) + QPoint(2, 0));
    EXPECT_EQ(Cursor(), Qt::ForbiddenCursor);
    DropOn(ids.albums);
    EXPECT_EQ(ParentOf(ids.albums), ids.media);

    struct SCase {
        const char* what;
        SISKeyArray items;
        CVQISPtr target;
        // The two results are independent. A link with a file gives true for both, which is the
        // case that asks. A file alone is not allowed and also counts as refused, so someRefused
        // by itself doesn't mean that a question follows.
        bool allowed;
        bool someRefused;
    };
    const SCase cases[] = {
        {"a folder onto itself", {ids.albums}, Load(ids.albums), false, true},
        {"a folder below itself", {ids.albums}, below, false, true},
        {"a file anywhere", {ids.song}, Load(ids.albums), false, true},
        {"a link onto a folder", {ids.link}, Load(ids.albums), true, false},
        {"a link with a file", {ids.link, ids.song}, Load(ids.albums), true, true},
        {"onto an item that is no folder", {ids.link}, Load(ids.song), false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CVQISCol items;
        for (const SISKey& key : c.items)
            items.Add(Load(key));
        // Reset for each case so that a true left by the case before can't hide a result that was
        // not written.
        bool someRefused = false;
        EXPECT_EQ(CanMoveISColTo(items, c.target, someRefused), c.allowed);
        EXPECT_EQ(someRefused, c.someRefused);
    }
}

// Only the first 64 items decide: 64 files and then a link are refused as a whole; the
// link first and then the files are allowed, with the question; the move takes every item.
TEST_F(ItemDragDropTest, TheFirstSixtyFourItemsDecideButTheMoveTakesAll)
{
    const CVQISPtr albums = Load(ids.albums);
    const CVQISPtr file = Load(ids.song);
    CVQISCol filesFirst;
    for (int i = 0; i < 64; ++i)
        filesFirst.Add(file);
    // The link is the 65th item, one past those that are looked at, so the whole collection counts
    // as files only.
    filesFirst.Add(Load(ids.link));
    bool someRefused = false;
    EXPECT_FALSE(CanMoveISColTo(filesFirst, albums, someRefused));
    // answerYes is true here, so the false result comes from the refusal and not from the answer
    // given.
    EXPECT_FALSE(MoveISColTo(filesFirst, albums, [this](const std::wstring&) { return answerYes; }));
    EXPECT_EQ(ParentOf(ids.link), ids.media);

    CVQISCol linkFirst;
    linkFirst.Add(Load(ids.link));
    // One link and 63 files fill the 64 places that decide. The second link added below is the
    // 65th, and only its new parent can show that the move goes beyond them.
    for (int i = 0; i < 63; ++i)
        linkFirst.Add(file);
    const CVQISPtr otherLink = MakeChild(Load(ids.media), L"Second page", L"DrvWLnk");
    linkFirst.Add(otherLink);
    int asked = 0;
    // The comma expression counts the question and then answers true, so asked tells how often the
    // callback ran: once, not once per refused file.
    EXPECT_TRUE(MoveISColTo(linkFirst, albums, [&asked](const std::wstring&) { return ++asked, true; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ParentOf(ids.link), ids.albums);
    EXPECT_EQ(ParentOf(SISKey(static_cast<LONGLONG>(otherLink->GetID()), 0)), ids.albums) << "the 65th moved too";
}

// Every display mode of the list display drags: the icons and list modes show another
// control than the details.
TEST_F(ItemDragDropTest, ADragStartsInEveryModeOfTheListDisplay)
{
    // Details comes a second time to check that dragging still works after the list has switched
    // back from the other control.
    const std::pair<const char*, UINT> modes[] = {
        {"details", kViewModeDetails}, {"icons", kViewModeIcons}, {"list", kViewModeList}, {"details again", kViewModeDetails}};
    for (const auto& [what, mode] : modes) {
        SCOPED_TRACE(what);
        view->SetViewMode(mode);
        // Lets the switched control finish its layout, because the clicks below take their
        // position from its row rectangles.
        QApplication::processEvents();
        Press(ids.photo);
        StartOn(ids.link);
        EXPECT_EQ(Dragged(), SISKeyArray{ids.link});
        // Cancelled rather than dropped, so the link keeps its place for the next mode. The
        // release ends the press that StartOn left open.
        controller->CancelDrag();
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
    }
}

TEST_F(ItemDragDropTest, TheDragImageShowsOneItemOrAStackForSeveral)
{
    const auto one = std::make_shared<CVQISColEx>();
    one->Add(Load(ids.photo));
    const auto three = std::make_shared<CVQISColEx>();
    for (const SISKey& key : {ids.photo, ids.song, ids.link})
        three->Add(Load(key));
    QWidget shots;
    auto* layout = new QVBoxLayout(&shots);
    QImage images[2];
    int i = 0;
    // The order fixes the meaning of the array: images[0] is the drag image of one item, images[1]
    // that of three.
    for (const CVQISColExPtr& items : {one, three}) {
        const auto image =
            std::dynamic_pointer_cast<QBUI::CDragImagePixmap>(CDragFeatureISMoveImpl(items).CreateDragImage());
        ASSERT_NE(image, nullptr);
        images[i++] = image->Pixmap().toImage();
        auto* label = new QLabel;
        label->setPixmap(image->Pixmap());
        layout->addWidget(label);
    }
    // One item: opaque everywhere, the frame's outline at the corner.
    EXPECT_EQ(images[0].pixelColor(0, 0), QColor(100, 100, 100));
    EXPECT_EQ(images[0].pixelColor(images[0].width() - 1, images[0].height() - 1).alpha(), 255);
    EXPECT_GT(images[0].width(), 16 + images[0].height()) << "the icon and the name";
    // Several: the stack leaves the top right and bottom left corners transparent.
    EXPECT_EQ(images[1].pixelColor(images[1].width() - 1, 0).alpha(), 0);
    EXPECT_EQ(images[1].pixelColor(0, images[1].height() - 1).alpha(), 0);
    EXPECT_EQ(images[1].pixelColor(0, 0), QColor(100, 100, 100));
    // A plain white ground makes the transparent corners of the stack visible in the screenshot.
    shots.setStyleSheet("background: white");
    shots.show();
    qbtest::SaveScreenshot(&shots, "drag_image_one_and_several");
}

} // namespace
