// The template list over a folder tree of template files, and the shipped templates.

#include "services/reports/CReportTemplateList.h"
#include "services/reports/ReportTemplatesFolder.h"
#include "services/reports/engine/CRptEngineImpl.h"

#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using Field = SReportTemplateInfo;

// Builds the smallest template the tests need: the given info element, optional further elements,
// and one data band. The band's name, MasterData1, is what the loading test later looks up to see
// that the content arrived. An empty info gives a template without that element.
std::string Template(const std::string& info, const std::string& more = {})
{
    return "<report>" + info + more + "<data name=\"MasterData1\"><column field=\"SDAAls\"/></data></report>";
}

class ReportTemplateList : public ::testing::Test {
protected:
    // Opens the storage anew at each call, always at the root of the temporary folder, so
    // templates in sub-folders are reached through the folder kept in their information.
    CVQStoragePtr Folder() const
    {
        CVQStoragePtr folder;
        EXPECT_EQ(OpenReportTemplatesFolder(dir.WPath(), folder), S_OK);
        return folder;
    }

    ScopedTempDir dir;
    ISReport::CRptEngineImpl engine{nullptr};
};

TEST_F(ReportTemplateList, ListsEveryTemplateOfTheTreeWithItsInformation)
{
    dir.Write("Untitled.xml", Template("<info versionMajor=\"1\" versionMinor=\"0\"/>"));
    dir.Write("a/Named.report.xml",
              Template("<info title=\"Same\" description=\"D\" author=\"A\" versionMajor=\"3\" versionMinor=\"12\"/>",
                       "<variable name=\"QB_PreferredItemsGroup\" value=\"Web links\"/>"));
    dir.Write("b/c/Other.xml", Template("<info title=\"Same\"/>"));
    // This file and the next two must be left out: text that is not XML, a file of another type,
    // and well-formed XML with a different root element. Of six files, three are listed.
    dir.Write("garbage.xml", "not a template <<<");
    dir.Write("a/readme.txt", "plain text");
    dir.Write("html.xml", "<html><body/></html>");

    CReportTemplateList list;
    ASSERT_EQ(list.EnumReportTemplates(Folder(), engine), S_OK);
    ASSERT_EQ(list.GetCount(), 3u);

    // Keyed by file name, because two templates share the title "Same" and the test assumes no
    // order of listing.
    std::map<std::wstring, SReportTemplateInfo> byFile;
    for (std::size_t i = 0; i < list.GetCount(); ++i)
        byFile[list.GetAt(i)[Field::kFileName]] = list.GetAt(i);
    ASSERT_EQ(byFile.size(), 3u);

    const auto& untitled = byFile[L"Untitled.xml"];
    // The fields run title, description, author, version, file name, folder, preferred group.
    // Without a title attribute the title is the file name less its extension.
    EXPECT_EQ(untitled.fields,
              (std::array<std::wstring, 7>{L"Untitled", L"", L"", L"1.0", L"Untitled.xml", L"", L""}));
    const auto& named = byFile[L"Named.report.xml"];
    // The group comes from the value of the QB_PreferredItemsGroup variable, not from the info
    // element.
    EXPECT_EQ(named.fields,
              (std::array<std::wstring, 7>{L"Same", L"D", L"A", L"3.12", L"Named.report.xml", L"a", L"Web links"}));
    const auto& other = byFile[L"Other.xml"];
    EXPECT_EQ(other[Field::kFolder], L"b/c");
    // Without version attributes both numbers count as 0.
    EXPECT_EQ(other[Field::kVersion], L"0.0");
    EXPECT_EQ(other[Field::kPreferredGroup], L"");

    // Of two equal titles the first listed is chosen, whichever folder it is in.
    std::size_t firstSame = list.GetCount();
    // The second condition ends the loop at the first match, as firstSame then no longer equals
    // the count.
    for (std::size_t i = 0; i < list.GetCount() && firstSame == list.GetCount(); ++i)
        if (list.GetAt(i)[Field::kTitle] == L"Same")
            firstSame = i;
    const SReportTemplateInfo* chosen = list.FindByTitle(L"Same");
    ASSERT_TRUE(chosen);
    // Compares addresses, since an equal title could not tell the two entries apart.
    EXPECT_EQ(chosen, &list.GetAt(firstSame));
    // The title must match in case, and a file name does not stand in for it.
    EXPECT_FALSE(list.FindByTitle(L"same"));
    EXPECT_FALSE(list.FindByTitle(L"Untitled.xml"));

    // A template in a sub-folder loads from there.
    ISReport::CRptReportPtr report;
    ASSERT_EQ(engine.CreateReport(report), S_OK);
    // The storage is opened at the root, so the template is found only if its folder "b/c" is
    // followed.
    ASSERT_EQ(CReportTemplateList::LoadReportTemplate(Folder(), other, *report), S_OK);
    ISReport::CRptObjectPtr band;
    ASSERT_EQ(report->FindObject(L"MasterData1", band), S_OK);
    EXPECT_TRUE(band);

    try {
        // With three entries, 3 is the first index past the end.
        list.GetAt(3);
        ADD_FAILURE() << "no error";
    } catch (const CVQError& error) {
        EXPECT_EQ(error.GetCode(), E_INVALIDARG);
    }
}

TEST_F(ReportTemplateList, AMissingFolderGivesAnEmptyListAndIsNotCreated)
{
    // Fills the list first, so that the count of 0 below proves the second enumeration dropped the
    // old entry.
    dir.Write("x.xml", Template(""));
    CReportTemplateList list;
    ASSERT_EQ(list.EnumReportTemplates(Folder(), engine), S_OK);
    ASSERT_EQ(list.GetCount(), 1u);
    const std::wstring missing = dir.WPath("stdreports");
    EXPECT_EQ(list.EnumInstalledReportTemplates(missing, engine), S_OK);
    EXPECT_EQ(list.GetCount(), 0u);
    CVQStoragePtr folder;
    // Opening the folder directly does report that it is missing; only the enumeration of
    // installed templates treats this as an empty list.
    EXPECT_EQ(OpenReportTemplatesFolder(missing, folder), VQ_E_STG_ELEMENT_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "stdreports"));
}

TEST_F(ReportTemplateList, TheShippedTemplatesAreListedBesideTheResourceStore)
{
    // Must come before the calls below: the templates folder is found from this setting, and the
    // group names are loaded from the resources there.
    SetRCDllFolder(QB_DATA_DIR L"/rcdll");
    const std::wstring folder = GetReportTemplatesFolder();
    // Compares canonical paths, so a different spelling of the same folder still matches.
    EXPECT_EQ(std::filesystem::canonical(qbwin::WideToUtf8(folder)),
              std::filesystem::canonical(std::string(QB_DATA_DIR) + "/stdreports"));
    CReportTemplateList list;
    ASSERT_EQ(list.EnumInstalledReportTemplates(folder, engine), S_OK);
    std::wstring audioGroup, linksGroup;
    ASSERT_TRUE(LoadResString(5372, audioGroup));
    ASSERT_TRUE(LoadResString(5373, linksGroup));
    // Reset once the last string is loaded, as the setting outlives this test; the checks below
    // need only the list and the strings.
    SetRCDllFolder(L"");

    ASSERT_EQ(list.GetCount(), 3u);
    // The group names are compared with the loaded resource strings, which ties the templates to
    // the wording of those resources. "All items" prefers no group.
    for (const auto& [title, group] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"All items", L""}, {L"Audio tracks", audioGroup}, {L"Web links", linksGroup}}) {
        const SReportTemplateInfo* found = list.FindByTitle(title);
        ASSERT_TRUE(found) << qbwin::WideToUtf8(title);
        EXPECT_EQ((*found)[Field::kPreferredGroup], group);
        EXPECT_EQ((*found)[Field::kVersion], L"1.0");
    }
}

} // namespace
