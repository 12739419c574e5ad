// The search form in the running program on the demo catalogue: a name typed into the form
// and Return run the form search (801) on the catalogue and hand the items found to the
// results view; Escape hides the form's pane when it is auto-hidden.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/search/CCmdCtrlSearch.h"
#include "app/shell/search/CVQUICmdSearchForm.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "dialogs/search/CAppViewSearchFormImpl.h"
#include "model/helpers/ISNameHelpers.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/views/CAppViewContainerDockI.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/views/VQDockPaneHelpers.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QLineEdit>

namespace fs = std::filesystem;

namespace {

// Keeps what the form search hands to the results view.
class CFoundItems : public QBUI::CSearchResultsViewI {
public:
    // Each call replaces the previous keys, so found holds the latest search alone.
    void ShowResults(const SISKeyArray& keys) override
    {
        ++shown;
        found = keys;
    }
    // Counts calls, which tells a new search from an old result still lying in found.
    int shown = 0;
    SISKeyArray found;
};

class SearchFormProgramTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be tested for here before the program is used.
        if (HasFatalFailure())
            return;
        frame = StartOnDemoCopy(ProgramEnv(), QSize(1100, 760));
        ASSERT_NE(frame, nullptr);
        qbtest::PumpEvents(50);
        manager = app->GetUIEngine()->GetViewManager();
        std::size_t position = 0;
        // The form may already be open from the start. If it is not, its command opens it, and the
        // second lookup fills in position, which is needed below.
        if (!manager->FindFirstOfKind(QBUI::kAppViewSearchForm, position)) {
            frame->OnCmdMsg(QBUI::CVQUICmdSearchForm::kFormViewId, CN_COMMAND, nullptr, nullptr);
            qbtest::PumpEvents(20);
            ASSERT_TRUE(manager->FindFirstOfKind(QBUI::kAppViewSearchForm, position));
        }
        form = std::dynamic_pointer_cast<QBUI::CAppViewSearchFormImpl>(manager->GetViewAt(position));
        ASSERT_NE(form, nullptr);
        widget = QBUI::CWidgetHostWnd::WidgetOf(form->GetWnd());
        ASSERT_NE(widget, nullptr);
    }
    // Gives null when the id is missing or belongs to another kind of widget. Needs widget to have
    // been set by SetUp.
    QLineEdit* Field(int id) const { return qobject_cast<QLineEdit*>(QBUI::FindWidgetById(widget, id)); }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<RKUIMFC::CAppViewManager> manager;
    std::shared_ptr<QBUI::CAppViewSearchFormImpl> form;
    // Taken from the form's window and not owned by the fixture.
    QWidget* widget = nullptr;
};

TEST_F(SearchFormProgramTest, TheFormsFieldsAndReturnRunTheFormSearchOnTheCatalogue)
{
    QBUI::CCmdCtrlSearch& search = frame->GetSearchController();
    ASSERT_TRUE(static_cast<bool>(search.GetSearchViews().formOf));
    // The results side is the results view's; here a recorder stands in for it.
    auto results = std::make_shared<CFoundItems>();
    // Replaces only the results side and passes the existing formOf back in, so Return still
    // reaches the real form. The lambda holds the recorder by shared pointer, so it lives as long
    // as the controller keeps the function.
    search.SetSearchViews([results](const RKUIMFC::CAppViewPtr&) { return results; }, search.GetSearchViews().formOf);
    EXPECT_TRUE(QueryCommandState(*frame, QBUI::CCmdCtrlSearch::kCmdSearchForm).enabled);
    std::shared_ptr<CVQAppModelCatalogImpl> catalog;
    ASSERT_TRUE(app->GetCatalogModel(catalog));

    // Each case gives the control id of a field, the text typed and the one item expected. "chime"
    // has to find "Morning Chime.mp3", so the second case also shows that letter case does not
    // matter.
    const struct {
        int field;
        const char* text;
        std::wstring found;
    } cases[] = {
        {757, "soup", L"Tomato soup.txt"},
        {764, "chime", L"Morning Chime.mp3"},
    };
    for (const auto& c : cases) {
        // Without this, "soup" would still stand in field 757 when the second case searches by
        // field 764.
        form->ClearAll();
        QLineEdit* field = Field(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        field->setText(QString::fromUtf8(c.text));
        const int before = results->shown;
        qbtest::SendKey(field, Qt::Key_Return);
        qbtest::PumpEvents(50);
        // Exactly one search per Return: the count goes from 0 to 1 in the first case and from 1
        // to 2 in the second. Stopping here on a mismatch keeps the keys of an earlier case from
        // being judged.
        ASSERT_EQ(results->shown, before + 1) << c.text;
        std::vector<std::wstring> names;
        for (const SISKey& key : results->found) {
            CVQISPtr item;
            // The results carry keys, not names, so each id is looked up in the open catalogue to
            // get a name to compare.
            ASSERT_EQ(catalog->GetCatalog()->GetISModule()->GetIS(static_cast<ULONGLONG>(key.id), item), S_OK);
            names.push_back(GetISDisplayName(item));
        }
        // Comparing the whole list means an additional hit fails the case just as a missing one
        // does.
        EXPECT_EQ(names, std::vector<std::wstring>{c.found}) << c.text;
    }
}

TEST_F(SearchFormProgramTest, EscapeHidesTheAutoHiddenPane)
{
    RKUIMFC::CAppViewContainerPtr container;
    ASSERT_TRUE(manager->GetContainer(RKUIMFC::kContainerDock, container));
    auto* dock = dynamic_cast<RKUIMFC::CAppViewContainerDockI*>(container.get());
    ASSERT_NE(dock, nullptr);
    const int viewId = form->GetId();
    // A pane that is already auto-hidden is left alone, so both starting layouts arrive at the
    // same state, which the next line confirms.
    if (!RKUIMFC::IsInAutoHidePanel(dock->FindPaneOf(viewId)))
        dock->SetPaneAutoHide(viewId);
    ASSERT_TRUE(RKUIMFC::IsInAutoHidePanel(dock->FindPaneOf(viewId)));
    manager->ActivateView(viewId);
    qbtest::PumpEvents(20);
    // Without a visible form at this point, the final check would pass even if Escape did nothing.
    ASSERT_TRUE(widget->isVisible());
    // The key goes to an edit field inside the form, as it does when the user is typing there, and
    // not to the pane itself.
    qbtest::SendKey(Field(757), Qt::Key_Escape);
    qbtest::PumpEvents(20);
    EXPECT_FALSE(widget->isVisible());
}

} // namespace
