// The inventory and persons views made by their factories over a real catalogue whose
// lending modules are doubles (no catalogue of the program has them): one row per entry or
// record with the fixed texts, no rows for none, the cells' status texts and unknown
// columns, the inventory's details pane kept at the bottom, the persons view's split and its
// two forms, and no view at all without a module answering its interface.

#include "modules/inventory/CViewFactoryImpl.h"
#include "modules/inventory/CViewItemDetailsImpl.h"
#include "modules/inventory/CViewItemListImpl.h"
#include "modules/persons/CViewFactoryImpl.h"
#include "modules/persons/CViewItemDetailsImpl.h"
#include "modules/persons/CViewItemListImpl.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/archive/VQArchive.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "model/item/CVQISImplEx.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/settings/CVQAppSettings.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/catalog/LendingModuleDoubles.h"
#include "testsupport/model/AttrGroupTestProviders.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace QBUI;

namespace {

// The rows of a report as "cell | cell | ...", from the top.
std::vector<std::string> ReportRows(const CLendingListPane& pane)
{
    QBUI::CReportCtrl& report = *pane.GetReport();
    std::vector<std::string> rows;
    for (int row = 0; row < report.GetRowCount(); ++row) {
        QStringList cells;
        // The cells are read from the model in its own column order, hidden columns included,
        // whereas ReportColumns follows what the header shows.
        for (int column = 0; column < report.Model()->columnCount(); ++column)
            cells << report.Model()->index(row, column).data().toString();
        // The separator stands between cells only, so a row of one cell is that cell's bare text
        // and an empty cell still leaves its two separators visible.
        rows.push_back(cells.join(QStringLiteral(" | ")).toStdString());
    }
    return rows;
}

// "caption:width" of each column as the header shows them.
std::vector<std::string> ReportColumns(const CLendingListPane& pane)
{
    QHeaderView& header = *pane.GetReport()->Header();
    std::vector<std::string> columns;
    // The loop runs over visual positions and maps each to its logical section, because hiding,
    // width and caption are all asked for by logical index. A column moved in the header would
    // therefore change the order of the result.
    for (int position = 0; position < header.count(); ++position) {
        const int logical = header.logicalIndex(position);
        if (header.isSectionHidden(logical))
            continue;
        columns.push_back(header.model()->headerData(logical, Qt::Horizontal).toString().toStdString() + ":" +
                          std::to_string(header.sectionSize(logical)));
    }
    return columns;
}

// Gives a test a new catalogue file in a temporary directory and a pane to hold the view. The
// usual order is AddDisc or AddFolder, LoadModule with a double, then MakeView, since the factory
// needs the module to be loaded already. A test that makes several views resets view and window in
// between.
class LendingViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The two suites below are aliases of this one fixture, so this function runs once for
        // each of them. The static local keeps the services from being started a second time in
        // the process.
        static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }

    void SetUp() override
    {
        // The registration is made through a free function and is not tied to the fixture's
        // lifetime, so TearDown has to undo it with ClearAppModels.
        SetAppModels({catalog});
        ASSERT_EQ(catalog->CreateCatalog(dir.WPath("lending.vqdb")), S_OK);
        // AddDisc and AddFolder put their entries below this root by default. It belongs to the
        // catalogue just created, so a test that opens another catalogue must fetch it again.
        ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        // The pane owns the layout. Without margins the view gets the full height of the pane,
        // which the split tests count on when they compare heights with fractions of the pane's
        // height.
        auto* layout = new QVBoxLayout(&pane);
        layout->setContentsMargins(0, 0, 0, 0);
        pane.resize(560, 360);
    }

    void TearDown() override
    {
        // The view goes first, then its window, and both are gone before the catalogue is shut
        // down.
        view.reset();
        window.reset();
        // A test may have closed the catalogue itself, as the last case of
        // WithoutItsModuleNoLendingViewIsMade does; then there is nothing left to shut down here.
        if (catalog->GetCatalog())
            catalog->OnAppExit();
        ClearAppModels();
    }

    // A disc entry below the parent (the root when null): a folder with a medium of its own.
    ULONGLONG AddDisc(const std::wstring& name, const CVQISPtr& parent = nullptr)
    {
        CVQISPtr item;
        EXPECT_EQ(AddVirtualFolder(name, parent ? parent : root, &item), S_OK);
        std::vector<BYTE> buffer;
        std::size_t size = 0;
        // The item's ID is added to the first argument so that it differs from disc to disc: ID 5
        // gives 0x1005. What makes the folder a disc entry is this origin, stored below as its
        // SDAInfOr attribute.
        SaveBufSerializable(CVQInfOriginFSImpl(0x1000 + static_cast<DWORD>(item->GetID()), 0x10004, L"/media/" + name + L"/", name),
                            buffer, size);
        // The length of the serialised data comes back in size, apart from the buffer's own
        // length, so the buffer is cut to it before it becomes the attribute's value.
        buffer.resize(size);
        CVQISImplExPtr impl;
        EXPECT_TRUE(AsISImplEx(item, impl));
        // EXPECT_TRUE lets the function go on after a failure, and ASSERT_TRUE cannot be used in a
        // function that returns a value, so the null pointer is kept out by this test.
        if (impl) {
            EXPECT_TRUE(impl->PutAttribute(attrtest::MakeBlob(L"SDAInfOr", buffer)));
        }
        return item->GetID();
    }
    // The folder gets no SDAInfOr attribute, which is the difference from AddDisc: it is not
    // itself passed to the inventory module, while discs placed in it are.
    CVQISPtr AddFolder(const std::wstring& name)
    {
        CVQISPtr item;
        EXPECT_EQ(AddVirtualFolder(name, root, &item), S_OK);
        return item;
    }

    // The catalogue loads the module, as it would a module of its file.
    void LoadModule(const GUID& guid, CVQCatModulePtr module)
    {
        // The scoped factory has to live while LoadModule runs and ends with this function. The
        // caller keeps its own shared pointer to the double, and so can still read what the module
        // was asked.
        ScopedModuleOf factory(guid, std::move(module));
        ASSERT_EQ(catalog->GetCatalog()->LoadModule(guid), S_OK);
    }

    // The view as the view manager makes and places it; a failure of the factory is
    // returned and leaves no view.
    template <class Factory, class View>
    std::optional<CVQError> MakeView(int viewId, std::shared_ptr<View>& made, bool show = true)
    {
        // An empty result means that the view was made, which is why callers write ASSERT_FALSE
        // around a successful call; a value is the error the factory threw.
        Factory factory([] { return nullptr; });
        RKUIMFC::CAppViewPtr created;
        // Only CVQError is taken as an expected failure. An exception of another type leaves this
        // function and fails the test.
        try {
            factory.CreateView(&paneHost, viewId, created, window);
        } catch (const CVQError& e) {
            EXPECT_EQ(created, nullptr);
            // The factory writes to the fixture's own window member, so this check also needs the
            // member to be null on entry. Tests that make views in a loop reset it for that reason
            // as well.
            EXPECT_EQ(window, nullptr);
            return e;
        }
        // The factory hands out the framework's view type; the cast gives the test the concrete
        // class with its panes.
        made = std::dynamic_pointer_cast<View>(created);
        EXPECT_NE(made, nullptr);
        view = created;
        // This comes before the window is put into the layout and before the pane is shown, so the
        // view has not yet been given its place when it is told that it was created.
        made->OnCreated();
        pane.layout()->addWidget(QBUI::CWidgetHostWnd::WidgetOf(window.get()));
        if (show)
            pane.show();
        // Showing and laying out are finished by events. Without this the sizes a test reads next
        // could still be the old ones.
        QApplication::processEvents();
        return std::nullopt;
    }
    QWidget* ViewWindow() const { return QBUI::CWidgetHostWnd::WidgetOf(window.get()); }

    // Members are destroyed in reverse order, so the directory, being first, outlives the
    // catalogue whose file lies in it.
    ScopedTempDir dir;
    std::shared_ptr<CVQAppModelCatalogImpl> catalog =
        std::make_shared<CVQAppModelCatalogImpl>(std::make_shared<CVQAppSettings>());
    CVQISPtr root;
    QWidget pane;
    // Built on the address of pane, so it must be declared after pane and be destroyed before it.
    QBUI::CWidgetHostWnd paneHost{&pane, false};
    std::shared_ptr<CHostWndI> window;
    RKUIMFC::CAppViewPtr view;
};

using InventoryViewTest = LendingViewsTest;
using PersonsViewTest = LendingViewsTest;

} // namespace

// The module is asked for the catalogue's disc entries (in a folder too, not the folder
// itself) and each entry it gives is one row, in its order, in place, with the three fixed
// lending texts.
TEST_F(InventoryViewTest, OneRowPerEntryInPlaceWithTheFixedTexts)
{
    const ULONGLONG alpha = AddDisc(L"alpha");
    const CVQISPtr shelf = AddFolder(L"shelf");
    const ULONGLONG bravo = AddDisc(L"bravo", shelf);
    const ULONGLONG charlie = AddDisc(L"charlie");
    auto inventory = std::make_shared<CInventoryModuleDouble>();
    // The names are given as alpha, bravo, charlie, but the rows are expected as alpha, charlie,
    // bravo: they follow the order of the request, not the order here.
    inventory->names = {{alpha, L"Alpha disc"}, {bravo, L"Bravo disc"}, {charlie, L"Charlie disc"}};
    LoadModule(GUID_CM_Inventory, inventory);

    std::shared_ptr<Inventory::CViewImpl> made;
    ASSERT_FALSE((MakeView<Inventory::CViewFactoryImpl>(922, made)));
    // One request covers the whole catalogue, the folder's disc included. The assertion also
    // guards the index in the next check.
    ASSERT_EQ(inventory->asked.size(), 1u);
    // Breadth-first: the discs of the collection, then those in its folders.
    EXPECT_EQ(inventory->asked[0], (std::vector<ULONGLONG>{alpha, charlie, bravo}));
    // Everything that follows the name in a row: four cells, which with the name make the five
    // columns checked below.
    const std::string fixed = " | In place | <TODO> Item lend date | <TODO> Return date | <TODO> Person";
    EXPECT_EQ(ReportRows(*made->GetListPane()),
              (std::vector<std::string>{"Alpha disc" + fixed, "Charlie disc" + fixed, "Bravo disc" + fixed}));
    EXPECT_EQ(ReportColumns(*made->GetListPane()),
              (std::vector<std::string>{"Name:100", "Status:100", "Lent:80", "Return:80", "Borrower:100"}));
    // No entry has a lending record, and it is the missing record that yields "In place" in the
    // status cell; LendingCells checks the same with a null record.
    for (const auto& record : made->GetListPane()->GetRecords())
        EXPECT_EQ(record.item->GetLendingRecord(), nullptr);

    // Only the framework's view: the view takes no part in opening and closing catalogues.
    for (const auto& [iid, answers] : {std::pair{IID_CAppViewI, true}, std::pair{CVQAppViewI::GetIID(), false}}) {
        // A fresh pointer for each interface, so that an answer to the first query cannot be
        // carried over to the second.
        std::shared_ptr<void> out;
        EXPECT_EQ(view->QueryInterface(iid, out), answers);
    }
    EXPECT_EQ(view->GetTitle(), L"Inventory");
    EXPECT_EQ(view->GetIcon(), 0u);
    // The controller in the window, clones of it in both panes.
    RKMVC::CControllerPtr controller;
    ASSERT_TRUE(made->GetController(controller));
    // The loop variable hides the fixture's pane until the end of the loop; the screenshot further
    // down is of the fixture's pane again.
    for (RKMVC::CMFCViewport* pane : {&made->GetListPane()->Viewport(), &made->GetDetailsPane()->Viewport()}) {
        RKMVC::CControllerPtr clone;
        ASSERT_TRUE(pane->GetController(clone));
        EXPECT_NE(clone, controller);
        EXPECT_NE(std::dynamic_pointer_cast<Inventory::CCmdCtrlInventory>(clone), nullptr);
    }
    QTabWidget* tabs = made->GetDetailsPane()->GetTabs();
    EXPECT_EQ(QBUI::FindWidgetById(made->GetDetailsPane(), Inventory::CViewItemDetailsImpl::kTabsId), tabs);
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), "Item Details");
    qbtest::SaveScreenshot(&pane, "inventory_view");
}

// The double knows no names in either case. The first catalogue has a folder but no disc, the
// second a disc for which the module gives no entry, and both lead to an empty list rather than to
// a failure.
TEST_F(InventoryViewTest, NoDiscsOrNoEntriesGiveNoRows)
{
    struct Case {
        const char* what;
        bool disc;
    } const cases[] = {{"no discs: the module is asked for none", false}, {"entries for no disc", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The catalogue from SetUp, or from the previous case, is closed and replaced by one with
        // a file name of its own, since both cases share the directory. The root is then fetched
        // anew, because AddFolder and AddDisc use it.
        ASSERT_EQ(catalog->CloseCatalog(), S_OK);
        ASSERT_EQ(catalog->CreateCatalog(dir.WPath(c.disc ? "disc.vqdb" : "none.vqdb")), S_OK);
        ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        AddFolder(L"folder");
        const ULONGLONG disc = c.disc ? AddDisc(L"unknown") : 0;
        auto inventory = std::make_shared<CInventoryModuleDouble>();
        LoadModule(GUID_CM_Inventory, inventory);
        std::shared_ptr<Inventory::CViewImpl> made;
        ASSERT_FALSE((MakeView<Inventory::CViewFactoryImpl>(922, made)));
        // The module is asked once even if there is no disc; the request is then an empty list,
        // not a call left out.
        ASSERT_EQ(inventory->asked.size(), 1u);
        EXPECT_EQ(inventory->asked[0], c.disc ? std::vector<ULONGLONG>{disc} : std::vector<ULONGLONG>{});
        EXPECT_TRUE(ReportRows(*made->GetListPane()).empty());
        // The next case closes the catalogue and makes another view, so this one must be gone by
        // then.
        view.reset();
        window.reset();
    }
}

// Whatever the height, the details pane keeps its 100 pixels at the bottom and the list
// takes the rest, down to nothing.
TEST_F(InventoryViewTest, TheDetailsPaneKeepsItsHeightAtTheBottom)
{
    LoadModule(GUID_CM_Inventory, std::make_shared<CInventoryModuleDouble>());
    std::shared_ptr<Inventory::CViewImpl> made;
    ASSERT_FALSE((MakeView<Inventory::CViewFactoryImpl>(922, made)));
    // Out of the layout, the window keeps the sizes set below; otherwise the layout would go on
    // fitting it to the pane.
    pane.layout()->removeWidget(ViewWindow());
    // At 300 the list gets 300 - 100 = 200 and the details start at 200. At 100 nothing is left
    // for the list. At 60 the list stays at 0 instead of going negative, and the details start at
    // 0 with their full 100, reaching past the window's lower edge.
    struct Case {
        int height;
        QRect list;
        QRect details;
    } const cases[] = {
        {300, QRect(0, 0, 400, 200), QRect(0, 200, 400, 100)},
        {100, QRect(0, 0, 400, 0), QRect(0, 0, 400, 100)},
        {60, QRect(0, 0, 400, 0), QRect(0, 0, 400, 100)},
        {500, QRect(0, 0, 400, 400), QRect(0, 400, 400, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        ViewWindow()->resize(400, c.height);
        QApplication::processEvents();
        EXPECT_EQ(made->GetListPane()->geometry(), c.list);
        EXPECT_EQ(made->GetDetailsPane()->geometry(), c.details);
    }
}

// Works on the cell functions and factories directly, so it needs neither a catalogue nor a
// window.
TEST(LendingCells, StatusTextsAndUnknownColumns)
{
    struct Case {
        std::optional<std::int32_t> status; // none: a row without lending record
        const char* text;
    } const cases[] = {{std::nullopt, "In place"}, {0, "In place"}, {1, "Issued"}, {2, "Lost"}, {7, "HZ"}, {-1, "HZ"}};
    const auto entry = std::make_shared<CInventoryEntryDouble>(L"disc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Stays null for the case without a status, so that a missing record and a record with
        // status 0 are seen to give the same text. Values outside 0 to 2, on either side, give
        // "HZ".
        std::shared_ptr<SLendingRecord> lending;
        if (c.status) {
            lending = std::make_shared<SLendingRecord>();
            lending->status = *c.status;
        }
        const auto row = std::make_shared<Inventory::CUIInventoryItem>(entry, lending);
        EXPECT_EQ(Inventory::CreateStatusCell(row).toString().toStdString(), c.text);
    }

    const CLendingCellFactory<Inventory::CUIInventoryItem> inventory(Inventory::kInventoryColumnCells);
    const auto row = std::make_shared<Inventory::CUIInventoryItem>(entry);
    // Column numbers start at 1, not 0: here 1 is the name, and 3 below is the last of the three
    // texts of the person.
    EXPECT_EQ(inventory.Create(1, row).toString(), "disc");
    const CLendingCellFactory<Persons::CUIPerson> persons(Persons::kPersonsColumnCells);
    const auto person = std::make_shared<Persons::CUIPerson>(std::make_shared<CPersonRecordDouble>(L"a", L"b", L"c"));
    EXPECT_EQ(persons.Create(3, person).toString(), "c");
    // The numbers just outside the valid range: 0 and 6 around the five inventory columns, and in
    // the next loop 0 and 4 around the three of the persons.
    for (unsigned id : {0u, 6u}) {
        try {
            inventory.Create(id, row);
            // Reached only if Create returned instead of throwing, since ADD_FAILURE records the
            // failure and does not stop the test.
            ADD_FAILURE() << "inventory column " << id;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Unknown Type");
        }
    }
    for (unsigned id : {0u, 4u}) {
        try {
            persons.Create(id, person);
            ADD_FAILURE() << "persons column " << id;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Unknown Type");
        }
    }
}

// Without a catalogue, without the module, or with a module that does not answer its
// interface, the factory throws the internal error and no view (nor window) is left.
TEST_F(InventoryViewTest, WithoutItsModuleNoLendingViewIsMade)
{
    // The cases build on each other within one fixture: modules loaded in the second are still
    // there when the third closes the catalogue. Closing must come last, because LoadModule needs
    // an open catalogue.
    struct Case {
        const char* what;
        std::function<void()> prepare;
    } const cases[] = {
        {"no lending module", [] {}},
        {"modules without their interfaces",
         [this] {
             auto inventory = std::make_shared<CInventoryModuleDouble>();
             // The module still loads without error; what fails is the later question for its
             // interface, so this is a different path from having no module.
             inventory->answersInterface = false;
             LoadModule(GUID_CM_Inventory, inventory);
             auto persons = std::make_shared<CPersonsModuleDouble>();
             persons->answersInterface = false;
             LoadModule(GUID_CM_Persons, persons);
         }},
        {"no catalogue open", [this] { ASSERT_EQ(catalog->CloseCatalog(), S_OK); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        std::shared_ptr<Inventory::CViewImpl> inventory;
        // Both factories are tried in each state, so one pass covers the inventory and the persons
        // view.
        const std::optional<CVQError> first = MakeView<Inventory::CViewFactoryImpl>(922, inventory);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->GetCode(), E_FAIL);
        EXPECT_EQ(first->GetDescription(), kInternalErrorText);
        std::shared_ptr<Persons::CViewImpl> persons;
        const std::optional<CVQError> second = MakeView<Persons::CViewFactoryImpl>(923, persons);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(second->GetDescription(), kInternalErrorText);
        // The search goes through all levels below the pane, so a list left over from a half-built
        // view would be found even inside another widget.
        EXPECT_TRUE(pane.findChildren<CLendingListPane*>().empty());
    }
}

TEST_F(PersonsViewTest, OneRowPerRecordAndTheSplitOfTheView)
{
    auto persons = std::make_shared<CPersonsModuleDouble>();
    persons->Add(L"Ann Weber", L"12 Mill Lane", L"555-0101");
    persons->Add(L"Bo Lind", L"3 Quay Street", L"555-0199");
    LoadModule(GUID_CM_Persons, persons);
    // Set before the view is made, since the split is worked out from the height the view has when
    // it is first shown.
    pane.resize(560, 700);

    std::shared_ptr<Persons::CViewImpl> made;
    ASSERT_FALSE((MakeView<Persons::CViewFactoryImpl>(923, made)));
    EXPECT_EQ(ReportRows(*made->GetListPane()),
              (std::vector<std::string>{"Ann Weber | 12 Mill Lane | 555-0101", "Bo Lind | 3 Quay Street | 555-0199"}));
    EXPECT_EQ(ReportColumns(*made->GetListPane()), (std::vector<std::string>{"Name:100", "Address:100", "Phone:80"}));
    EXPECT_EQ(view->GetTitle(), L"Persons");
    std::shared_ptr<void> out;
    EXPECT_FALSE(view->QueryInterface(CVQAppViewI::GetIID(), out));

    QSplitter* splitter = made->GetSplitter();
    EXPECT_EQ(QBUI::FindWidgetById(ViewWindow(), Persons::CViewImpl::kSplitterId), splitter);
    EXPECT_EQ(splitter->widget(0), made->GetListPane());
    EXPECT_EQ(splitter->widget(1), made->GetDetailsPane());
    // 700 high: the list gets 700 / 7, the details the rest.
    EXPECT_EQ(made->GetListPane()->height(), 100);
    // A lower bound only: the exact height is 700 - 100 less the splitter's handle, whose width
    // depends on the style.
    EXPECT_GE(made->GetDetailsPane()->height(), 700 / 5);
    EXPECT_EQ(made->GetDetailsPane()->GetPageId(), Persons::CViewItemDetailsImpl::kDisplayForm);
    qbtest::SaveScreenshot(&pane, "persons_view");
    view.reset();
    window.reset();

    // The list gets a seventh of the height but at least 100: 840 / 7 = 120, while 350 / 7 = 50
    // and 210 / 7 = 30 are both raised to 100.
    struct Case {
        int height;
        int list;
    } const cases[] = {{840, 120}, {350, 100}, {210, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        pane.resize(560, c.height);
        ASSERT_FALSE((MakeView<Persons::CViewFactoryImpl>(923, made)));
        EXPECT_EQ(made->GetListPane()->height(), c.list);
        // The details have a fifth of the height as their minimum, again not below 100: 840 / 5 =
        // 168, but 350 / 5 = 70 and 210 / 5 = 42 become 100.
        EXPECT_GE(made->GetDetailsPane()->height(), std::max(c.height / 5, 100));
        view.reset();
        window.reset();
    }
}

// A view made before its window has a size (here in a hidden pane) is split when it is first
// shown with one; afterwards a resize keeps the list's height, and so does a bar the user moved.
TEST_F(PersonsViewTest, TheSplitIsTakenAtTheFirstRealSizeThenLeftToTheUser)
{
    LoadModule(GUID_CM_Persons, std::make_shared<CPersonsModuleDouble>());
    std::shared_ptr<Persons::CViewImpl> made;
    // The last argument leaves the pane hidden, so the view is made and its events are processed
    // without its ever being shown.
    ASSERT_FALSE((MakeView<Persons::CViewFactoryImpl>(923, made, false)));
    QSplitter& splitter = *made->GetSplitter();
    pane.resize(560, 840);
    pane.show();
    QApplication::processEvents();
    EXPECT_EQ(made->GetListPane()->height(), 120) << "840 / 7 when first shown";

    // The steps run on one view and their order matters: 120 has to survive a smaller and a larger
    // pane, then 300 has to survive a resize. The move is made with setSizes, whose two sizes and
    // the handle add up to the splitter's height, so that Qt has nothing left over to distribute.
    struct Step {
        const char* what;
        std::function<void()> act;
        int list;
    } const steps[] = {
        {"smaller", [this] { pane.resize(560, 420); }, 120},
        {"larger", [this] { pane.resize(560, 980); }, 120},
        {"the bar moved by the user",
         [&splitter] { splitter.setSizes({300, splitter.height() - 300 - splitter.handleWidth()}); }, 300},
        {"smaller after the move", [this] { pane.resize(560, 700); }, 300},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(made->GetListPane()->height(), step.list);
        // The two panes and the handle fill the height exactly, so with the list fixed the details
        // take up the whole change. At 700 after the move they have 400 less the handle.
        EXPECT_EQ(made->GetListPane()->height() + splitter.handleWidth() + made->GetDetailsPane()->height(),
                  pane.height());
    }
}

TEST_F(PersonsViewTest, NoRecordsGiveNoRows)
{
    LoadModule(GUID_CM_Persons, std::make_shared<CPersonsModuleDouble>());
    std::shared_ptr<Persons::CViewImpl> made;
    ASSERT_FALSE((MakeView<Persons::CViewFactoryImpl>(923, made)));
    // A module without records still gives a view, unlike a missing module, for which the factory
    // throws.
    EXPECT_TRUE(ReportRows(*made->GetListPane()).empty());
}

// The buttons switch the details pane between the display form and the edit form, and
// nothing reaches the module: saving shows the display form again.
TEST_F(PersonsViewTest, TheButtonsSwitchBetweenTheFormsAndStoreNothing)
{
    auto persons = std::make_shared<CPersonsModuleDouble>();
    persons->Add(L"Ann Weber", L"12 Mill Lane", L"555-0101");
    LoadModule(GUID_CM_Persons, persons);
    // A copy of the list of pointers. Comparing it at the end shows a record that was added,
    // removed or replaced.
    const std::vector<CVQPersonRecordPtr> before = persons->records;
    std::shared_ptr<Persons::CViewImpl> made;
    ASSERT_FALSE((MakeView<Persons::CViewFactoryImpl>(923, made)));
    Persons::CViewItemDetailsImpl& details = *made->GetDetailsPane();

    // The steps are a chain: each button is looked for on the form that the step before has left
    // open. Saving and cancelling are therefore each preceded by BtnAddPerson, which opens the
    // edit form.
    struct Case {
        const char* button;
        UINT form;
    } const cases[] = {
        {"BtnAddPerson", Persons::CViewItemDetailsImpl::kEditForm},
        {"BtnSaveChanges", Persons::CViewItemDetailsImpl::kDisplayForm},
        {"BtnAddPerson", Persons::CViewItemDetailsImpl::kEditForm},
        {"BtnCancelEdit", Persons::CViewItemDetailsImpl::kDisplayForm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Looked up anew in each step, because the form shown has changed since the last one.
        auto* button = details.findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr) << "on the form shown";
        button->click();
        QApplication::processEvents();
        EXPECT_EQ(details.GetPageId(), c.form);
        if (c.form == Persons::CViewItemDetailsImpl::kEditForm && std::string(c.button) == "BtnAddPerson")
            qbtest::SaveScreenshot(&pane, "persons_view_edit_form");
    }
    EXPECT_EQ(persons->records, before);
    // The list is checked as well as the module: saving must not add a row to it either.
    EXPECT_EQ(ReportRows(*made->GetListPane()).size(), 1u);
}
