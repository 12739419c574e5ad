/*
 * Checks that CHM help files open through the same archive storage as other archives. A writer
 * builds a help file in memory, the test saves it, sometimes damaged first, and opens it by path.
 * Damage in the directory must stop the opening, while damage in the content shows only when the
 * item is read. The last test replaces the listing step with its own function and shows that
 * reading the objects doesn't depend on who listed them.
 */
#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "database/archives/ChmListing.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/database/CChmWriter.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::string ReadChmFile(CVQFileI& f)
{
    std::string out;
    char buf[4096];
    // n is tested after each read, so both a failure and the end of the file stop the loop with
    // what was read so far.
    DWORD n = 0;
    while (SUCCEEDED(f.Read(buf, sizeof(buf), &n)) && n)
        out.append(buf, n);
    return out;
}

} // namespace

TEST(C7ZStorageImplChm, ListsAndReadsBackAHelpFile)
{
    qbtest::CChmWriter chm;
    chm.Add("/", "");
    // The length is passed because the content holds zero bytes; without it the string would end
    // after the first byte. The listing below expects the full size of 4.
    chm.Add("/#SYSTEM", std::string("\x03\x00\x00\x00", 4));
    chm.Add("/index.html", "<html><body>Start page</body></html>");
    chm.Add("/img/", "");
    chm.Add("/img/logo.png", std::string(3000, '\x89'));
    chm.Add("/README", "upper");
    chm.Add("/Readme", "mixed");
    ScopedTempDir dir;
    const auto file = dir.Write("help.chm", chm.Build());

    std::shared_ptr<CVQStorageI> root;
    ASSERT_EQ(C7ZStorageImpl::OpenRootStorage(qbwin::Utf8ToWide(file.string()),
                                              std::make_shared<CRKGetPasswordNoUIImpl>(), root),
              S_OK);
    SElementInfoExList list;
    root->GetElementsInfo(VQSTG_INFO_SIZE, list);
    std::map<std::wstring, std::pair<LONG, LONGLONG>> got;
    for (const auto& e : list)
        got[e.name] = {e.kind, e.size};
    // Each entry is a kind and a size, 0 for a folder and 1 for a file; index.html, for example,
    // has 36 bytes. The object "/" is the root itself and must not appear as an element.
    const std::map<std::wstring, std::pair<LONG, LONGLONG>> expected = {
        {L"#SYSTEM", {1, 4}}, {L"index.html", {1, 36}}, {L"img", {0, 0}}, {L"README", {1, 5}}, {L"Readme", {1, 5}}};
    EXPECT_EQ(got, expected);

    std::shared_ptr<CVQFileI> f;
    ASSERT_EQ(root->CreateFile(L"index.html", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadChmFile(*f), "<html><body>Start page</body></html>");
    ASSERT_EQ(root->CreateFile(L"Readme", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadChmFile(*f), "mixed");
    ASSERT_EQ(root->CreateFile(L"README", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadChmFile(*f), "upper");
    std::shared_ptr<CVQStorageI> img;
    ASSERT_EQ(root->CreateStorage(L"IMG", VQSTG_OPEN_EXISTING, img), S_OK);
    ASSERT_EQ(img->CreateFile(L"logo.png", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadChmFile(*f), std::string(3000, '\x89'));

    // A help file cut off inside its content: the item is damaged, not short and "fine".
    const std::string whole = chm.Build();
    // The last 2000 bytes are missing, but opening still succeeds because the directory can be
    // read. The loss is reported only when logo.png is extracted.
    const auto cut = dir.Write("cut.chm", whole.substr(0, whole.size() - 2000));
    std::shared_ptr<CVQStorageI> cutRoot;
    ASSERT_EQ(C7ZStorageImpl::OpenRootStorage(qbwin::Utf8ToWide(cut.string()),
                                              std::make_shared<CRKGetPasswordNoUIImpl>(), cutRoot),
              S_OK);
    std::shared_ptr<CVQStorageI> cutImg;
    ASSERT_EQ(cutRoot->CreateStorage(L"img", VQSTG_OPEN_EXISTING, cutImg), S_OK);
    EXPECT_EQ(cutImg->CreateFile(L"logo.png", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), VQ_E_ARC_DATA_ERROR);
}

// Damaged headers and directories are refused as damage, quickly, without chmlib following
// them: a listing chunk that names itself as the next one, a directory chunk size of 4 GiB.
TEST(C7ZStorageImplChm, DamagedDirectoriesAreRefused)
{
    qbtest::CChmWriter chm;
    chm.Add("/", "");
    chm.Add("/index.html", "<html></html>");
    const std::string good = chm.Build();
    const struct {
        const char* name;
        const char* marker;
        std::size_t offset; // from the marker
        std::string bytes;
    } cases[] = {
        {"next chunk is itself", "PMGL", 16, std::string(4, '\0')},
        {"huge directory chunk", "ITSP", 16, std::string(4, '\xFF')},
        {"empty directory chunk", "ITSP", 16, std::string(4, '\0')},
        {"directory chunk smaller than its header", "ITSP", 16, std::string("\x06\0\0\0", 4)},
        {"free space larger than the chunk", "PMGL", 4, std::string("\0\x20\0\0", 4)},
        {"no directory header", "ITSP", 0, "XXXX"},
    };
    ScopedTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an undamaged copy, so exactly one fault is tested at a time.
        std::string bytes = good;
        const std::size_t at = bytes.find(c.marker);
        ASSERT_NE(at, std::string::npos);
        // Overwrites as many bytes as it inserts, so nothing else in the file moves. For "free
        // space larger than the chunk" the four bytes at marker + 4 become 00 20 00 00, which is
        // 8192 in little-endian order.
        bytes.replace(at + c.offset, c.bytes.size(), c.bytes);
        const auto file = dir.Write("damaged.chm", bytes);
        std::shared_ptr<CVQStorageI> root;
        EXPECT_EQ(C7ZStorageImpl::OpenRootStorage(qbwin::Utf8ToWide(file.string()),
                                                  std::make_shared<CRKGetPasswordNoUIImpl>(), root),
                  HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
        EXPECT_EQ(root, nullptr);
    }
}

// The installed reader is asked first and its result code decides: S_OK takes its units, S_FALSE
// ignores them and lists as usual, and a failure ends the opening with that same code.
TEST(C7ZStorageImplChm, AnInstalledListingReaderListsInPlaceOfTheProgramsOwn)
{
    qbtest::CChmWriter chm;
    chm.Add("/", "");
    chm.Add("/index.html", "<html>Start</html>");
    chm.Add("/other.html", "<html>Other</html>");
    ScopedTempDir dir;
    const std::wstring path = qbwin::Utf8ToWide(dir.Write("help.chm", chm.Build()).string());
    std::vector<SChmUnit> here;
    ASSERT_EQ(S_OK, ListChmUnitsHere(path, here));
    // The three units are the root "/" and the two pages. The storage shows one element fewer, as
    // the root isn't listed in itself.
    ASSERT_EQ(3u, here.size());
    HRESULT answer = S_OK;
    int asked = 0;
    // The function refers to the test's local variables, so it may stay installed only while they
    // exist; the reader it replaced is kept and put back at the end. Setting answer before each
    // opening changes what it returns.
    const ChmListingReader previous = SetChmListingReader([&](const std::wstring& listed, std::vector<SChmUnit>& units) {
        EXPECT_EQ(path, listed);
        ++asked;
        units = {here[0], here[1]}; // the reader's own listing: only the first page
        return answer;
    });
    const struct {
        HRESULT answer;
        // The expected element counts follow from the units: S_OK keeps "/" and index.html, so 1
        // element; S_FALSE drops them for the full listing, so 2.
        HRESULT opened;
        std::size_t elements;
    } cases[] = {
        {S_OK, S_OK, 1},
        {S_FALSE, S_OK, 2}, // left to the program's own listing
        {HRESULT_FROM_WIN32(ERROR_INVALID_DATA), HRESULT_FROM_WIN32(ERROR_INVALID_DATA), 0},
    };
    for (const auto& c : cases) {
        answer = c.answer;
        std::shared_ptr<CVQStorageI> root;
        EXPECT_EQ(c.opened, C7ZStorageImpl::OpenRootStorage(path, std::make_shared<CRKGetPasswordNoUIImpl>(), root))
            << std::hex << c.answer;
        if (FAILED(c.opened))
            continue;
        SElementInfoExList list;
        root->GetElementsInfo(VQSTG_INFO_SIZE, list);
        EXPECT_EQ(c.elements, list.size()) << std::hex << c.answer;
        // The objects listed are read by the program.
        std::shared_ptr<CVQFileI> f;
        ASSERT_EQ(root->CreateFile(L"index.html", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
        EXPECT_EQ(ReadChmFile(*f), "<html>Start</html>");
    }
    // One question for each opening, also when the reader declines or fails.
    EXPECT_EQ(3, asked);
    SetChmListingReader(previous);
}
