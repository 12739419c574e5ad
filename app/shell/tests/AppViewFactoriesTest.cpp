#include "app/shell/views/VQAppViewFactories.h"

#include "app/shell/views/CAppViewPlaceholderImpl.h"
#include "catalog/catalog/CVQCatalog.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "services/startup/ServicesStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/uifw/CTestCommandBars.h"
#include "testsupport/uifw/ScopedStringTable.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <memory>

using QBUI::CWidgetHostWnd;

namespace {

RKUIMFC::CAppViewFactoryPtr FactoryOf(int kind)
{
    for (const QBUI::SAppViewKindEntry& entry : QBUI::GetAppViewKindTable()) {
        if (entry.kind == kind)
            return entry.createFactory();
    }
    return nullptr;
}

struct SKindCase {
    int kind;
    UINT controlId;
    bool answersAppView;
    bool dialog;
};

// What each kind builds: the catalogue list alone has a control id; the views of the open
// catalogue answer the program's view interface; properties, notes and preview are dialogs.
const SKindCase kKindCases[] = {
    {2, 0, true, false},  {1, 0xE900, true, false}, {4, 0, true, true},    {3, 0, true, false},
    {5, 0, false, false}, {11, 0, false, false},    {12, 0, false, false}, {7, 0, true, true},
    {6, 0, true, true},   {8, 0, false, false},     {9, 0, false, false},  {10, 0, true, false},
    {14, 0, true, false},
};

} // namespace

// The table holds the thirteen kinds once each, in registration order, and nothing for 13.
TEST(AppViewFactoriesTest, KindTableAndRegistration)
{
    std::vector<int> kinds;
    for (const QBUI::SAppViewKindEntry& entry : QBUI::GetAppViewKindTable())
        kinds.push_back(entry.kind);
    EXPECT_EQ(kinds, (std::vector<int>{2, 1, 4, 3, 5, 11, 12, 7, 6, 8, 9, 10, 14}));

    CTestCommandBars bars;
    RKUIMFC::CAppViewManager manager(&bars);
    QBUI::RegisterAppViewFactories(manager);
    EXPECT_EQ(manager.GetFactoryCount(), 13u);
    for (int kind : kinds)
        EXPECT_TRUE(manager.HasFactory(kind)) << kind;
    for (int kind : {0, 13, 15, -1})
        EXPECT_FALSE(manager.HasFactory(kind)) << kind;
    EXPECT_FALSE(manager.OpenView(13, 3, 0));
}

// Every factory makes a view with the id, its title from the id's string (first line) where the
// kind has no string of its own, a
// child window of the parent with the kind's control id, and the program's interface only
// where the kind takes part in the open catalogue.
TEST(AppViewFactoriesTest, EachKindBuildsItsView)
{
    std::map<UINT, std::string> strings;
    for (const SKindCase& c : kKindCases)
        strings[static_cast<UINT>(9000 + c.kind)] = "View " + std::to_string(c.kind) + "&#10;Tip";
    ScopedStringTable table(strings);

    CWidgetHostWnd parent(new QWidget);
    for (const SKindCase& c : kKindCases) {
        SCOPED_TRACE(c.kind);
        RKUIMFC::CAppViewFactoryPtr factory = FactoryOf(c.kind);
        ASSERT_NE(factory, nullptr);
        RKUIMFC::CAppViewPtr view;
        std::shared_ptr<CHostWndI> window;
        factory->CreateView(&parent, 9000 + c.kind, view, window);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(window, nullptr);

        EXPECT_EQ(view->GetId(), 9000 + c.kind);
        EXPECT_EQ(view->GetTitle(), L"View " + std::to_wstring(c.kind));
        EXPECT_EQ(view->GetWnd(), window.get());
        EXPECT_EQ(window->GetDlgCtrlID(), c.controlId);
        EXPECT_EQ(window->GetParent(), &parent);
        QWidget* widget = CWidgetHostWnd::WidgetOf(window.get());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), parent.Widget());
        EXPECT_FALSE(widget->isWindow());
        EXPECT_EQ(qobject_cast<QDialog*>(widget) != nullptr, c.dialog);
        if (c.kind == 14) {
            EXPECT_EQ(widget->geometry(), QRect(0, 0, 100, 100));
        }

        EXPECT_EQ(QBUI::QueryVQAppViewI(view) != nullptr, c.answersAppView);
        EXPECT_EQ(VQQueryInterface<RKUIMFC::CAppViewI>(view, IID_CAppViewI), view);

        // The window goes with its host; the parent keeps nothing of it.
        window.reset();
        EXPECT_EQ(view->GetWnd(), nullptr);
        EXPECT_TRUE(parent.Widget()->findChildren<QWidget*>().isEmpty());
    }
}

// An installed factory makes the views of its kind; every other kind keeps its placeholder,
// and uninstalling brings the placeholder back. A kind outside the table takes none.
TEST(AppViewFactoriesTest, AnInstalledFactoryReplacesThePlaceholderOfItsKindOnly)
{
    struct CCountingFactory : RKUIMFC::CAppViewFactoryI {
        void CreateView(CHostWndI*, int, RKUIMFC::CAppViewPtr&, std::shared_ptr<CHostWndI>&) override { ++made; }
        int made = 0;
    };
    auto installed = std::make_shared<CCountingFactory>();
    QBUI::InstallAppViewFactory(QBUI::kAppViewISBkmFolder, [installed] { return installed; });
    CTestCommandBars bars;
    RKUIMFC::CAppViewManager manager(&bars);
    QBUI::RegisterAppViewFactories(manager);
    CWidgetHostWnd parent(new QWidget);
    for (const QBUI::SAppViewKindEntry& entry : QBUI::GetAppViewKindTable()) {
        RKUIMFC::CAppViewPtr view;
        std::shared_ptr<CHostWndI> window;
        const int before = installed->made;
        entry.createFactory()->CreateView(&parent, 50, view, window);
        if (entry.kind == QBUI::kAppViewISBkmFolder) {
            EXPECT_EQ(installed->made, before + 1);
            EXPECT_EQ(view, nullptr);
        } else {
            EXPECT_EQ(installed->made, before) << entry.kind;
            EXPECT_NE(std::dynamic_pointer_cast<QBUI::CAppViewPlaceholderImpl>(view), nullptr) << entry.kind;
        }
    }
    EXPECT_EQ(manager.GetFactoryCount(), 13u);

    QBUI::UninstallAppViewFactory(QBUI::kAppViewISBkmFolder);
    RKUIMFC::CAppViewPtr view;
    std::shared_ptr<CHostWndI> window;
    FactoryOf(QBUI::kAppViewISBkmFolder)->CreateView(&parent, 51, view, window);
    EXPECT_NE(std::dynamic_pointer_cast<QBUI::CAppViewPlaceholderImpl>(view), nullptr);
    EXPECT_EQ(installed->made, 1);

    for (int kind : {0, 13, 15}) {
        EXPECT_THROW(QBUI::InstallAppViewFactory(kind, [installed] { return installed; }), CVQError) << kind;
        EXPECT_EQ(QBUI::MakeAppViewPlaceholderFactory(kind), nullptr) << kind;
    }
    EXPECT_THROW(QBUI::InstallAppViewFactory(QBUI::kAppViewCatList, {}), CVQError);
}

// A parent that is no widget (or is gone) cannot take a child window: the internal error,
// and the outputs stay as they were.
TEST(AppViewFactoriesTest, NoParentWindowIsTheInternalError)
{
    auto gone = std::make_unique<CWidgetHostWnd>(new QWidget, false);
    delete gone->Widget();
    for (CHostWndI* parent : {static_cast<CHostWndI*>(nullptr), static_cast<CHostWndI*>(gone.get())}) {
        for (const QBUI::SAppViewKindEntry& entry : QBUI::GetAppViewKindTable()) {
            RKUIMFC::CAppViewPtr view;
            std::shared_ptr<CHostWndI> window;
            try {
                entry.createFactory()->CreateView(parent, 77, view, window);
                ADD_FAILURE() << "kind " << entry.kind << " made a view without a parent window";
            } catch (const CVQError& error) {
                EXPECT_EQ(error.GetCode(), E_FAIL);
                EXPECT_EQ(error.GetDescription(), kInternalErrorText);
            }
            EXPECT_EQ(view, nullptr);
            EXPECT_EQ(window, nullptr);
        }
    }
}

// The default views and the catalogue lists (whose ids the view manager draws: string 2 is
// "Cancel") are titled by the shipped strings.
TEST(AppViewFactoriesTest, DefaultViewsHaveShippedTitles)
{
    SetRCDllFolder(qbwin::Utf8ToWide(QB_DATA_DIR "/rcdll"));
    LoadResourceModules();
    struct {
        int kind;
        int viewId;
        const wchar_t* title;
    } const cases[] = {
        {2, 903, L"Catalog Tree"}, {4, 902, L"Properties"}, {6, 916, L"Notes"},
        {7, 917, L"Preview"},      {14, 909, L"Search"},    {1, 1, L"Catalog List"},
        {1, 2, L"Catalog List"},   {1, 3, L"Catalog List"},
    };
    CWidgetHostWnd parent(new QWidget);
    for (const auto& c : cases) {
        RKUIMFC::CAppViewPtr view;
        std::shared_ptr<CHostWndI> window;
        FactoryOf(c.kind)->CreateView(&parent, c.viewId, view, window);
        EXPECT_EQ(view->GetTitle(), c.title) << c.kind;
    }
    SetRCDllFolder(L"");
}

// The program's view interface keeps the catalogue from Initialise to Release.
TEST(AppViewFactoriesTest, InitialiseKeepsTheCatalogueUntilRelease)
{
    static const bool started = InitServiceObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
    ASSERT_TRUE(started);
    SetRCDllFolder(qbwin::Utf8ToWide(QB_DATA_DIR "/rcdll"));
    LoadResourceModules();
    ScopedTempDir dir;
    std::shared_ptr<CVQCatalog> catalog;
    ASSERT_EQ(CVQCatalog::CreateNew(dir.WPath("views.vqdb"), catalog), S_OK);

    CWidgetHostWnd parent(new QWidget);
    RKUIMFC::CAppViewPtr view;
    std::shared_ptr<CHostWndI> window;
    FactoryOf(2)->CreateView(&parent, 903, view, window);
    auto placeholder = std::dynamic_pointer_cast<QBUI::CAppViewPlaceholderImpl>(view);
    ASSERT_NE(placeholder, nullptr);
    QBUI::CVQAppViewPtr appView = QBUI::QueryVQAppViewI(view);
    ASSERT_NE(appView, nullptr);

    EXPECT_EQ(appView->Initialise(catalog), S_OK);
    EXPECT_EQ(placeholder->GetCatalog(), catalog);
    appView->Release();
    EXPECT_EQ(placeholder->GetCatalog(), nullptr);
    SetRCDllFolder(L"");
}
