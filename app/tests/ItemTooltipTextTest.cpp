/*
 * Checks the HTML and the picture that make up the tooltip of a row in an item list. Items come
 * either from the catalogue filled in SetUp or from Loose, which makes one with a chosen alias and
 * id; a generator from MakeGenerator turns them into text, a property table or a whole tooltip.
 * The generator gets the catalogue and the id setting as callbacks into the fixture. The last test
 * bypasses the generator and calls ReadISImagePreview directly to pin down which stored previews
 * are read.
 */
#include "app/itemtext/CISTooltipTextGenerator.h"
#include "app/itemtext/ISImagePreview.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"
#include "core/files/CVQFileMemImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "platform/win/StrConv.h"
#include "testsupport/services/ItemListCatalog.h"

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

// The first bytes of a JPEG file; the generator hands the bytes on, it does not decode them.
const std::vector<BYTE> kJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9};

class ItemTooltipTextTest : public ReportCatalogTest {
protected:
    void SetUp() override
    {
        ids = BuildItemListCatalog(*this, kJpeg);
    }
    CVQISPtr Load(const SISKey& key)
    {
        CVQISPtr item;
        EXPECT_EQ(Module()->GetIS(static_cast<ULONGLONG>(key.id), item), S_OK);
        return item;
    }
    // The callbacks capture the fixture and look at its current state when called, so a test can
    // change showId without replacing them. A generator must not outlive the fixture.
    CISTooltipTextGenerator MakeGenerator()
    {
        return CISTooltipTextGenerator(std::make_shared<CExtractISPropStrings>(), [this] { return Catalog(); },
                                       [this] { return showId; });
    }
    // An item outside the catalogue with the alias and id.
    CVQISPtr Loose(const std::wstring& alias, ULONGLONG id)
    {
        CVQISPtr item;
        EXPECT_EQ(Module()->CreateIS(item), S_OK);
        // The id is set on the implementation object, which AsISImplEx obtains from the interface
        // pointer.
        CVQISImplExPtr impl;
        EXPECT_TRUE(AsISImplEx(item, impl));
        PutISStringAttr(*impl, L"SDAAls", alias);
        impl->SetID(id);
        return item;
    }

    SItemListCatalog ids;
    bool showId = false;
};

TEST_F(ItemTooltipTextTest, NameLineShowsTheIdOnlyWhenTheSettingAsks)
{
    CVQISPtr item = Loose(L"report.pdf", 4711);
    for (bool on : {false, true}) {
        showId = on;
        const std::wstring html = MakeGenerator().GetRowTooltipHtml(item);
        // The id must be present exactly when the setting is on; the check below wants the name in
        // both rounds.
        EXPECT_EQ(html.find(L"<b>report.pdf [ID: 4711]</b>") != std::wstring::npos, on) << qbwin::WideToUtf8(html);
        EXPECT_NE(html.find(L"<b>report.pdf"), std::wstring::npos);
    }
}

TEST_F(ItemTooltipTextTest, CatalogueTextsAreShownLiterallyNeverAsMarkup)
{
    // The alias holds the five characters that need escaping in HTML: angle brackets, ampersand
    // and both quotes.
    CVQISPtr item = Loose(L"<b>&\"x'</b><img src=\"file:///etc/passwd\">", 12);
    const std::wstring html = MakeGenerator().GetRowTooltipHtml(item);
    // Each character is escaped once. Were the ampersand replaced after the brackets, &lt; would
    // turn into &amp;lt; and this search would fail.
    EXPECT_NE(html.find(L"&lt;b&gt;&amp;&quot;x&#39;&lt;/b&gt;&lt;img src=&quot;file:///etc/passwd&quot;&gt;"),
              std::wstring::npos)
        << qbwin::WideToUtf8(html);
    // The page names no picture but its own.
    std::size_t images = 0;
    for (std::size_t at = html.find(L"<img"); at != std::wstring::npos; at = html.find(L"<img", at + 1))
        ++images;
    EXPECT_EQ(images, 1u);
    EXPECT_NE(html.find(std::wstring(L"<img src=\"") + CISTooltipTextGenerator::kPictureName + L"\""), std::wstring::npos);
}

TEST_F(ItemTooltipTextTest, PropertyTableHoldsDescriptionCategoriesThenTheKindRows)
{
    CISTooltipTextGenerator generator = MakeGenerator();
    const std::wstring table = generator.FormatPropertyTable(Load(ids.photo));
    const std::size_t desc = table.find(L"Harbour at dawn");
    const std::size_t ctg = table.find(L"<b>Categories</b>");
    const std::size_t dims = table.find(L"640x480");
    // These checks must come before the comparisons: npos is the largest value, so a missing text
    // could pass as standing last.
    ASSERT_NE(desc, std::wstring::npos) << qbwin::WideToUtf8(table);
    ASSERT_NE(ctg, std::wstring::npos);
    ASSERT_NE(dims, std::wstring::npos);
    EXPECT_LT(desc, ctg);
    EXPECT_LT(ctg, dims);
    // Searching backwards from position 0 can match only there, so this tests that the table
    // starts with the tag.
    EXPECT_EQ(table.rfind(L"<table border=0>", 0), 0u);
}

TEST_F(ItemTooltipTextTest, PictureIsTheStoredPreviewElseTheIcon)
{
    CISTooltipTextGenerator generator = MakeGenerator();
    const SRowTooltip photo = generator.GetRowTooltip(Load(ids.photo));
    EXPECT_EQ(photo.thumbnail, kJpeg);
    const SRowTooltip readme = generator.GetRowTooltip(Load(ids.readme));  // a text preview only
    EXPECT_TRUE(readme.thumbnail.empty());
    // The icon may come as an image or as a theme name; one of them is enough when there is no
    // thumbnail.
    EXPECT_TRUE(readme.icon.image || !readme.icon.themeName.empty());
    EXPECT_TRUE(generator.GetRowTooltip(nullptr).html.empty());
}

TEST_F(ItemTooltipTextTest, PreviewsTooLargeOrNotPicturesAreNotRead)
{
    auto previews = LoadedModule<VQISPreview::CCatModuleI>(GUID_CM_ISPreview);
    ASSERT_TRUE(previews);
    // The bytes are plain filler and no picture, so the outcome depends on the stored type and the
    // size, not on decoding.
    auto store = [&](ULONGLONG id, DWORD type, std::size_t size) {
        auto file = std::make_shared<CVQFileMemImpl>();
        std::vector<BYTE> bytes(size, 0x5A);
        EXPECT_EQ(file->Write(bytes.data(), static_cast<DWORD>(bytes.size())), S_OK);
        EXPECT_EQ(previews->SetPreviews(id, {std::make_shared<VQISPreview::CISPreviewDataFileImpl>(type, file)}, true), S_OK);
    };
    const ULONGLONG clip = static_cast<ULONGLONG>(ids.clip.id);
    struct SCase {
        const char* label;
        DWORD type;
        std::size_t size;
        bool read;
    } cases[] = {
        {"largest picture read", VQISPreview::kPreviewJpeg, kMaxPreviewBytes, true},
        {"one byte more", VQISPreview::kPreviewJpeg, kMaxPreviewBytes + 1, false},
        {"a text preview", VQISPreview::kPreviewText, 100, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case stores to the same clip, so the refusals also show that the picture accepted
        // in the first case is no longer found.
        store(clip, c.type, c.size);
        std::vector<BYTE> bytes;
        EXPECT_EQ(ReadISImagePreview(*Catalog(), clip, bytes), c.read);
        // A refused preview must leave the buffer empty as well as return false.
        EXPECT_EQ(bytes.size(), c.read ? c.size : 0u);
    }
    std::vector<BYTE> bytes;
    EXPECT_FALSE(ReadISImagePreview(*Catalog(), static_cast<ULONGLONG>(ids.song.id), bytes));
}

} // namespace
