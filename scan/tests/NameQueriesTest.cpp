// Name queries over a scanned folder, as the quick search (a text over names and
// descriptions, or a query text over names) and the search form (a condition on the name)
// send them: wildcard patterns, exact file names, names with blanks, words of names.

#include "catalog/module/CatalogGuids.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/search/CatalogTermModifier.h"
#include "fulltext/query/CQueryGenImpl.h"
#include "model/helpers/ISNameHelpers.h"
#include "platform/win/StrConv.h"
#include "testsupport/fulltext/FullTextTestSupport.h"
#include "testsupport/scan/ScannerFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using NameSet = std::set<std::wstring>;

class NameQueryTest : public CScannerFixture {
protected:
    void ScanFixture()
    {
        for (const char* file : {"photos/IMG_0001.jpg", "photos/IMG_12345.jpg", "photos/a.jpg", "photos/ba.jpg",
                                 "photos/holiday photo.jpg", "docs/annual report.pdf", "docs/report_2024.txt",
                                 "docs/notes.txt", "music/song.mp3", "music/a.jpg.txt"})
            drive.Write(std::string("tree/") + file, "x");
        std::uint64_t entry = 0;
        ASSERT_EQ(Scan({At("tree")}, entry), S_OK);
    }

    // The display names of the items the query finds.
    NameSet Found(const RKGenSearch::CQueryPtr& query)
    {
        CVQCatModulePtr module;
        EXPECT_TRUE(catalog->GetModule(GUID_CM_ISAttrSrch, &module));
        std::vector<std::uint64_t> ids;
        EXPECT_EQ(std::dynamic_pointer_cast<CVQCatModuleISSearchImpl>(module)->Search(
                      query, MakeCategoryTermModifier(*catalog), ids),
                  S_OK);
        NameSet names;
        for (std::uint64_t id : ids)
            names.insert(GetISDisplayName(Item(id)));
        return names;
    }
    // The search form's condition on the name alone.
    static RKGenSearch::CQueryPtr FormQuery(const std::wstring& name)
    {
        auto query = std::make_shared<RKGenSearch::CQueryGenImpl>();
        query->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{2});
        query->SetParam(RKGenSearch::QPARAM_COMBINE, std::int32_t{0});
        query->AddTerm({L"SDAAls", name, 1});
        return query;
    }
};

TEST_F(NameQueryTest, PatternsExactNamesAndWordsFindWhatTheySay)
{
    ScanFixture();
    const NameSet jpegs{L"IMG_0001.jpg", L"IMG_12345.jpg", L"a.jpg", L"ba.jpg", L"holiday photo.jpg"};
    struct SCase {
        const wchar_t* text;
        NameSet expected;
    };
    const SCase cases[] = {
        {L"*.jpg", jpegs},
        {L"*.JPG", jpegs},
        {L"IMG_????.jpg", {L"IMG_0001.jpg"}},
        {L"*_????.jpg", {L"IMG_0001.jpg"}},
        {L"?mg_0001.jpg", {L"IMG_0001.jpg"}},
        {L"?.jpg", {L"a.jpg"}}, // a name from a word on, not any end of it
        {L"?eport.pdf", {L"annual report.pdf"}},
        {L"*photo.jpg", {L"holiday photo.jpg"}},
        {L"img_*.jpg", {L"IMG_0001.jpg", L"IMG_12345.jpg"}},
        {L"a.jpg", {L"a.jpg", L"a.jpg.txt"}}, // the name, and a name it begins
        {L"A.JPG", {L"a.jpg", L"a.jpg.txt"}},
        {L"*report*", {L"annual report.pdf", L"report_2024.txt"}},
        {L"\"annual report.pdf\"", {L"annual report.pdf"}},
        {L"\"annual report\"", {L"annual report.pdf"}},
        {L"report.pdf", {L"annual report.pdf"}}, // from a word on
        {L"report", {L"annual report.pdf", L"report_2024.txt"}},
        {L"holiday", {L"holiday photo.jpg"}},
        {L"photo", {L"holiday photo.jpg", L"photos"}},
        {L"img", {L"IMG_0001.jpg", L"IMG_12345.jpg"}},
        {L"song.mp3", {L"song.mp3"}},
        {L"*.mp3 OR *.pdf", {L"song.mp3", L"annual report.pdf"}},
        {L"*.txt", {L"report_2024.txt", L"notes.txt", L"a.jpg.txt"}},
        {L"?otes.*", {L"notes.txt"}},
        {L"nothing.jpg", {}},
    };
    for (const SCase& c : cases) {
        const std::string text = qbwin::WideToUtf8(c.text);
        // The quick search by terms (names and descriptions, every term required), by a
        // query text over names, and the search form's name box.
        EXPECT_EQ(Found(fttest::TextQuery(c.text, L"SDAAls,SDADesc", 0)), c.expected) << "terms: " << text;
        EXPECT_EQ(Found(fttest::FieldQuery(L"SDAAls", c.text)), c.expected) << "query text: " << text;
        EXPECT_EQ(Found(FormQuery(c.text)), c.expected) << "form: " << text;
    }
}

} // namespace
