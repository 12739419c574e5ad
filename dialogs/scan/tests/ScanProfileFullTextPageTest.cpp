// The full-text index page: the document filters' file types as check boxes under the masks
// of the document-filter reader, the stored masks shown without being written, and the
// commands that tick types in groups.

#include "dialogs/scan/pages/CScanProfileSheet.h"
#include "dialogs/scan/pages/CVQPropPageCOConfigUIFTIndexImpl.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/archive/VQPropSetHelpers.h"
#include "core/resources/VQResources.h"
#include "fulltext/readers/CDocReaderFactoryIFilterImpl.h"
#include "fulltext/readers/CDocReaderFactoryPlainTextImpl.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/propgrid/CPropertyGridWnd.h"

#include <QMenu>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using namespace QBUI;

// Checks the page that turns the file types of document filters into check boxes and the ticked
// boxes back into one mask string such as "*.doc, *.rtf". Store puts masks into the profile as
// option 1 of the FTDocRdrFactIFlt entry, and Show then builds the sheet with a given list of
// filters, so the tests do not depend on the filters installed on the machine. Ticked, Click and
// Select work on the items of the page's grid. A change stays in the masks item until OnApply or
// accept carries it to the profile, where Stored reads it.
const GUID kWordFilter = qbwin::MakeGuid(0xF07F3920, 0x7B8C, 0x11CF, {0x9B, 0xE8, 0x00, 0xAA, 0x00, 0x4B, 0x99, 0x86});
const GUID kHtmlFilter = qbwin::MakeGuid(0xE0CA5340, 0x4534, 0x11CF, {0xB9, 0x52, 0x00, 0xAA, 0x00, 0x51, 0xFE, 0x20});

// The page pointer is null until Show has run, so Ticked, Click and Select may only be used after
// it, while Store and Stored need just the profile.
class ScanProfileFullTextPage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        static const bool registered = [] {
            GetDocReaderFactPool().Register(std::make_shared<VQISFTIndex::CDocReaderFactoryIFilterImpl>());
            GetDocReaderFactPool().Register(std::make_shared<VQISFTIndex::CDocReaderFactoryPlainTextImpl>());
            return true;
        }();
        (void)registered;
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void Store(const std::wstring& masks)
    {
        auto options = std::make_shared<CVQPropSetImpl>();
        options->SetValue(1, PropValue(masks));
        profile->AddServiceEntry({}, {L"FTDocRdrFactIFlt", 0x0100, true, options});
        // Storing is part of the setup, so the flag is cleared to let IsModified tell of the
        // page's own writes.
        profile->ClearModified();
    }

    std::wstring Stored() const
    {
        VQScan::SServiceEntry entry;
        // The marker stays when the profile has no entry, which keeps that case apart from an
        // entry with empty masks.
        std::wstring masks = L"(none)";
        if (profile->FindServiceEntry(L"FTDocRdrFactIFlt", entry))
            GetPropString(entry.options, 1, masks);
        return masks;
    }

    CVQPropPageCOConfigUIFTIndexImpl& Show(std::vector<SIFilterInfo> filters)
    {
        sheet = std::make_unique<CScanProfileSheet>();
        // The page gets its filters from this callback, which holds a copy of the list because it
        // may be called after Show's parameter is gone.
        page = new CVQPropPageCOConfigUIFTIndexImpl(L"File contents", profile, std::make_shared<CVQPropPageScanProfileContext>(),
                                                    [filters](std::vector<SIFilterInfo>& list) { list = filters; });
        sheet->AddPage(page);
        sheet->Create();
        sheet->resize(720, 420);
        sheet->show();
        qbtest::PumpEvents();
        return *page;
    }

    // The names come in the order of the grid's children, which follows the filter list and not
    // the order of ticking.
    std::vector<std::wstring> Ticked() const
    {
        std::vector<std::wstring> names;
        for (const CPropGridItemPtr& box : page->GetMasksItem()->GetChildren())
            if (box->GetCheck())
                names.push_back(box->GetCaption());
        return names;
    }

    // Ticks or clears the type's box in the tree, as a click does.
    void Click(const std::wstring& name)
    {
        for (const CPropGridItemPtr& box : page->GetMasksItem()->GetChildren()) {
            if (box->GetCaption() != name)
                continue;
            const QModelIndex cell = page->GetGrid()->ValueIndexOf(box.get());
            // A failed assertion leaves Click only; the calling test goes on.
            ASSERT_TRUE(cell.isValid());
            auto* model = page->GetGrid()->Tree()->model();
            // The new state is the reverse of the present one, so a second click on the same type
            // restores it.
            model->setData(cell, box->GetCheck() ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            return;
        }
        FAIL() << "no box for " << name;
    }

    void Select(const std::wstring& name)
    {
        // The current index has to be the row's first column, so the value cell is moved to its
        // sibling there. An unknown name leaves the selection as it was.
        for (const CPropGridItemPtr& box : page->GetMasksItem()->GetChildren())
            if (box->GetCaption() == name)
                page->GetGrid()->Tree()->setCurrentIndex(page->GetGrid()->ValueIndexOf(box.get()).siblingAtColumn(0));
    }

    // Two types share each filter, which gives the commands for one filter a group to work on. The
    // empty description of .rtf covers the case where only the filter's name is left to show.
    const std::vector<SIFilterInfo> filters{{L".doc", L"Word document", L"Word filter", kWordFilter},
                                            {L".rtf", L"", L"Word filter", kWordFilter},
                                            {L".htm", L"Web page", L"HTML filter", kHtmlFilter},
                                            {L".html", L"Web page", L"HTML filter", kHtmlFilter}};
    std::shared_ptr<VQScan::CProfile> profile = std::make_shared<VQScan::CProfile>();
    std::unique_ptr<CScanProfileSheet> sheet;
    CVQPropPageCOConfigUIFTIndexImpl* page = nullptr;
};

// Stored masks without a filter drop out of what is shown, but nothing is written until a
// box changes.
TEST_F(ScanProfileFullTextPage, StoredMasksTickTheirTypesAndAreWrittenOnlyAfterAClick)
{
    Store(L"*.doc, *.xyz");
    CVQPropPageCOConfigUIFTIndexImpl& shown = Show({filters[0], filters[1]});
    const CPropGridItemPtr masks = shown.GetMasksItem();
    ASSERT_NE(masks, nullptr);
    EXPECT_EQ(Ticked(), std::vector<std::wstring>{L"doc"});
    EXPECT_EQ(masks->GetText(), L"*.doc");
    // Leaving *.xyz out of the shown text must not count as a change, or OnApply would write the
    // shorter masks and lose it.
    EXPECT_FALSE(masks->IsValueChanged());
    EXPECT_EQ(masks->GetChildren()[0]->GetDescription(), L"Word document (Word filter)");
    EXPECT_EQ(masks->GetChildren()[1]->GetDescription(), L"Word filter");
    EXPECT_TRUE(shown.OnApply());
    EXPECT_FALSE(profile->IsModified());
    EXPECT_EQ(Stored(), L"*.doc, *.xyz");

    // The click rebuilds the text from the ticked boxes, so from here on *.xyz is gone and
    // accepting stores "*.doc, *.rtf".
    Click(L"rtf");
    EXPECT_EQ(masks->GetText(), L"*.doc, *.rtf");
    const auto categories = shown.GetGrid()->Model().GetCategories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].id, 10424u);
    EXPECT_EQ(categories[1].id, 10426u);
    qbtest::SaveScreenshot(sheet.get(), "scan_profile_page_fulltext");
    sheet->accept();
    EXPECT_TRUE(profile->IsModified());
    EXPECT_EQ(Stored(), L"*.doc, *.rtf");
}

TEST_F(ScanProfileFullTextPage, MasksAreSplitAtBlanksDotsAndCommasAlike)
{
    // Since the dot separates too, "*.doc" falls into "*" and "doc", and "doc.htm" into two types.
    // The star and the empty pieces of ",," match no box and drop out.
    for (const wchar_t* stored : {L"*.doc, *.htm", L"*.doc *.htm", L"doc.htm", L"*.doc,*.htm,,"}) {
        SCOPED_TRACE(stored);
        Store(stored);
        // Builds a new sheet and page in each round, so that the masks just stored are read
        // afresh.
        Show(filters);
        EXPECT_EQ(Ticked(), (std::vector<std::wstring>{L"doc", L"htm"}));
    }
}

TEST_F(ScanProfileFullTextPage, CommandsTickAllTypesOrTheTypesOfOneFilter)
{
    Store(L"*.rtf");
    CVQPropPageCOConfigUIFTIndexImpl& shown = Show(filters);
    const CPropGridItemPtr masks = shown.GetMasksItem();

    shown.RunCommand(CVQPropPageCOConfigUIFTIndexImpl::kCmdCheckFilter); // nothing selected
    EXPECT_EQ(Ticked(), std::vector<std::wstring>{L"rtf"});
    // html brings in htm because both belong to the HTML filter, while rtf of the other filter
    // keeps its tick.
    Select(L"html");
    shown.RunCommand(CVQPropPageCOConfigUIFTIndexImpl::kCmdCheckFilter);
    EXPECT_EQ(Ticked(), (std::vector<std::wstring>{L"rtf", L"htm", L"html"}));
    EXPECT_EQ(masks->GetText(), L"*.rtf, *.htm, *.html");
    // The selected row only names the filter: doc itself is not ticked, yet clearing its group
    // takes the tick from rtf.
    Select(L"doc");
    shown.RunCommand(CVQPropPageCOConfigUIFTIndexImpl::kCmdClearFilter);
    EXPECT_EQ(Ticked(), (std::vector<std::wstring>{L"htm", L"html"}));
    shown.RunCommand(CVQPropPageCOConfigUIFTIndexImpl::kCmdCheckAll);
    EXPECT_EQ(Ticked().size(), 4u);
    shown.RunCommand(CVQPropPageCOConfigUIFTIndexImpl::kCmdClearAll);
    EXPECT_TRUE(Ticked().empty());
    EXPECT_EQ(masks->GetText(), L"");

    // The menu of a type offers the four commands, that of the masks the first two.
    std::unique_ptr<QMenu> typeMenu(shown.CreateContextMenu(*masks->GetChildren()[0]));
    // The caller owns the menus that CreateContextMenu returns, hence the unique pointers.
    std::unique_ptr<QMenu> masksMenu(shown.CreateContextMenu(*masks));
    ASSERT_TRUE(typeMenu && masksMenu);
    EXPECT_EQ(typeMenu->actions().size(), 4);
    EXPECT_EQ(masksMenu->actions().size(), 2);
    EXPECT_EQ(typeMenu->actions()[2]->text().toStdWString(), LoadResStringOrThrow(273));
}

TEST_F(ScanProfileFullTextPage, NoFiltersGiveMasksWithoutTypes)
{
    Store(L"*.doc");
    CVQPropPageCOConfigUIFTIndexImpl& shown = Show({});
    ASSERT_NE(shown.GetMasksItem(), nullptr);
    EXPECT_TRUE(shown.GetMasksItem()->GetChildren().empty());
    EXPECT_EQ(shown.GetMasksItem()->GetText(), L"");
    // Without filters even *.doc has no box and the shown text is empty. Applying must still keep
    // the stored masks, or opening the page on a machine without filters would wipe them.
    EXPECT_TRUE(shown.OnApply());
    EXPECT_EQ(Stored(), L"*.doc");
}

} // namespace
