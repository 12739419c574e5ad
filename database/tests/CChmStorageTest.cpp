#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Writes a compiled help file whose objects all sit uncompressed in content section 0:
// the ITSF header, a directory with one listing chunk (PMGL), then the content.
class CChmWriter {
public:
    void Add(const std::string& path, const std::string& content) { m_items.push_back({path, content}); }

    std::string Build() const
    {
        constexpr std::size_t kBlock = 0x1000;
        std::string content, entries;
        for (const auto& [path, data] : m_items) {
            const bool dir = path.back() == '/';
            EncInt(entries, path.size());
            entries += path;
            EncInt(entries, 0); // section 0
            EncInt(entries, dir ? 0 : content.size());
            EncInt(entries, dir ? 0 : data.size());
            if (!dir)
                content += data;
        }
        std::string chunk = "PMGL";
        Le32(chunk, static_cast<std::uint32_t>(kBlock - 0x14 - entries.size())); // free space
        Le32(chunk, 0);
        Le32(chunk, 0xFFFFFFFF); // no previous chunk
        Le32(chunk, 0xFFFFFFFF); // no next chunk
        chunk += entries;
        chunk.resize(kBlock, '\0');

        std::string itsp = "ITSP";
        for (std::uint32_t v : {1u, 0x54u, 0x0Au, static_cast<std::uint32_t>(kBlock), 2u, 1u, 0xFFFFFFFFu, 0u,
                                0xFFFFFFFFu, 1u, 0u, 0x409u})
            Le32(itsp, v);
        itsp.resize(0x54, '\0');

        const std::uint64_t dirOffset = 0x60 + 0x18;
        const std::uint64_t dirLength = itsp.size() + chunk.size();
        std::string itsf = "ITSF";
        for (std::uint32_t v : {3u, 0x60u, 1u, 0u, 0x409u})
            Le32(itsf, v);
        itsf.append(32, '\x11'); // the two class ids; the reader does not look at them
        Le64(itsf, 0x60);
        Le64(itsf, 0x18);
        Le64(itsf, dirOffset);
        Le64(itsf, dirLength);
        Le64(itsf, dirOffset + dirLength); // content section 0
        std::string section0(0x18, '\0');
        return itsf + section0 + itsp + chunk + content;
    }

private:
    static void EncInt(std::string& out, std::uint64_t v)
    {
        std::string bytes(1, static_cast<char>(v & 0x7F));
        while (v >>= 7)
            bytes.insert(bytes.begin(), static_cast<char>(0x80 | (v & 0x7F)));
        out += bytes;
    }
    static void Le32(std::string& out, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(v >> (8 * i));
    }
    static void Le64(std::string& out, std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            out += static_cast<char>(v >> (8 * i));
    }
    std::vector<std::pair<std::string, std::string>> m_items;
};

std::string ReadAll(CVQFileI& f)
{
    std::string out;
    char buf[4096];
    DWORD n = 0;
    while (SUCCEEDED(f.Read(buf, sizeof(buf), &n)) && n)
        out.append(buf, n);
    return out;
}

} // namespace

TEST(C7ZStorageImplChm, ListsAndReadsBackAHelpFile)
{
    CChmWriter chm;
    chm.Add("/", "");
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
    const std::map<std::wstring, std::pair<LONG, LONGLONG>> expected = {
        {L"#SYSTEM", {1, 4}}, {L"index.html", {1, 36}}, {L"img", {0, 0}}, {L"README", {1, 5}}, {L"Readme", {1, 5}}};
    EXPECT_EQ(got, expected);

    std::shared_ptr<CVQFileI> f;
    ASSERT_EQ(root->CreateFile(L"index.html", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadAll(*f), "<html><body>Start page</body></html>");
    ASSERT_EQ(root->CreateFile(L"Readme", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadAll(*f), "mixed");
    ASSERT_EQ(root->CreateFile(L"README", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadAll(*f), "upper");
    std::shared_ptr<CVQStorageI> img;
    ASSERT_EQ(root->CreateStorage(L"IMG", VQSTG_OPEN_EXISTING, img), S_OK);
    ASSERT_EQ(img->CreateFile(L"logo.png", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadAll(*f), std::string(3000, '\x89'));

    // A help file cut off inside its content: the item is damaged, not short and "fine".
    const std::string whole = chm.Build();
    const auto cut = dir.Write("cut.chm", whole.substr(0, whole.size() - 2000));
    std::shared_ptr<CVQStorageI> cutRoot;
    ASSERT_EQ(C7ZStorageImpl::OpenRootStorage(qbwin::Utf8ToWide(cut.string()),
                                              std::make_shared<CRKGetPasswordNoUIImpl>(), cutRoot),
              S_OK);
    std::shared_ptr<CVQStorageI> cutImg;
    ASSERT_EQ(cutRoot->CreateStorage(L"img", VQSTG_OPEN_EXISTING, cutImg), S_OK);
    EXPECT_EQ(cutImg->CreateFile(L"logo.png", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), VQ_E_ARC_DATA_ERROR);
}
