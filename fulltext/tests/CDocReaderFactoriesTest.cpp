/*
 * Checks the two factories that turn a scanned file into an index document: which file names each
 * one takes, and what the reader it makes delivers. Each reading test writes a small file into a
 * temporary directory, wraps it in a source double, calls CreateReader and drains the body through
 * ReadBody. That helper asks the document for field 1, takes a reader object out of the variant
 * and joins its pieces. The failure cases also look at the global last error, which outlives a
 * call and so is overwritten before the case that expects none.
 */
#include "fulltext/readers/CDocReaderFactoryIFilterImpl.h"
#include "fulltext/readers/CDocReaderFactoryPlainTextImpl.h"

#include "core/errors/VQError.h"
#include "fulltext/engine/CDocReaderI.h"
#include "fulltext/engine/IFieldValueReader.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CScanItemSourceTestDouble.h"

#include <gtest/gtest.h>

using namespace VQISFTIndex;

namespace {

// The body of a document as the index reads it: through the field-value reader of field 1.
std::wstring ReadBody(RKIdx::CDocReaderI& doc, std::uint64_t piece = 7)
{
    VARIANT value;
    EXPECT_EQ(doc.GetFieldValue(1, value), S_OK);
    EXPECT_EQ(value.vt, VT_UNKNOWN);
    std::shared_ptr<void> object;
    // The object comes back as a void pointer, so the cast below is valid only for the interface
    // named by this id.
    EXPECT_TRUE(value.punkVal && value.punkVal->QueryInterface(RKIdx::IID_IFieldValueReader, object));
    auto reader = std::static_pointer_cast<RKIdx::IFieldValueReader>(object);
    std::wstring text;
    std::vector<wchar_t> buffer(piece);
    // The bound keeps a reader that never reports its end from hanging the test; the text gathered
    // so far is then returned for the caller to compare.
    for (int guard = 0; guard < 100000; ++guard) {
        std::uint64_t got = 0;
        const HRESULT hr = reader->Read(buffer.data(), piece, got);
        if (hr == STRSAFE_E_END_OF_FILE)
            break;
        EXPECT_EQ(hr, S_OK);
        // Just the reported count is appended: the buffer need not be terminated and may still
        // hold characters of an earlier piece.
        text.append(buffer.data(), got);
    }
    return text;
}

} // namespace

TEST(CDocReaderFactories, AcceptTheirMasks)
{
    CDocReaderFactoryIFilterImpl filters;
    CDocReaderFactoryPlainTextImpl plain;
    struct Case {
        const wchar_t* name;
        bool filter;
        bool text;
    };
    const Case cases[] = {
        {L"Letter.DOC", true, true},   // both: the filter factory, registered first, is tried first
        {L"notes.txt", false, true},
        {L"README.TXT", false, true},
        {L"file_id.diz", false, false}, // neither
        {L"report.pdf", true, false},
        {L"page.html", true, false},
        {L"photo.jpg", false, false},
    };
    const CVQISPtr item = MakeTestItem(1);
    for (const Case& c : cases) {
        EXPECT_EQ(filters.Accepts(item, c.name), c.filter) << c.name;
        EXPECT_EQ(plain.Accepts(item, c.name), c.text) << c.name;
    }
    // The masks are an option: a profile's value replaces the default.
    auto props = plain.GetProps();
    // The property set is the factory's own, not a copy: the change takes effect without being
    // handed back.
    props->SetValue(kOptionFileMasks, PropValue(std::wstring(L"*.log")));
    EXPECT_TRUE(plain.Accepts(item, L"x.log"));
    EXPECT_FALSE(plain.Accepts(item, L"x.txt"));
    // Masks changed between two scans count at once, each way, whatever was asked before.
    props->SetValue(kOptionFileMasks, PropValue(std::wstring(L"*.TXT readme")));
    EXPECT_FALSE(plain.Accepts(item, L"x.log"));
    EXPECT_TRUE(plain.Accepts(item, L"X.txt"));
    EXPECT_TRUE(plain.Accepts(item, L"README"));
    // An empty mask list refuses even the names that the masks before it took.
    props->SetValue(kOptionFileMasks, PropValue(std::wstring()));
    EXPECT_FALSE(plain.Accepts(item, L"X.txt"));
    EXPECT_FALSE(plain.Accepts(item, L"README"));
    // Both start as true, so the false found below must have been written by the getter.
    bool configurable = true;
    bool switchable = true;
    EXPECT_TRUE(filters.GetDefaultProps()->GetValueBool(60001, configurable));
    EXPECT_TRUE(filters.GetDefaultProps()->GetValueBool(60002, switchable));
    EXPECT_FALSE(configurable);
    EXPECT_FALSE(switchable);
    LONG option2 = -1;
    EXPECT_TRUE(plain.GetDefaultProps()->GetValueInt(2, option2));
    EXPECT_EQ(option2, 0);
}

TEST(CDocReaderFactories, PlainTextReaderGivesIdAndDecodedBody)
{
    ScopedTempDir dir;
    // The text is UTF-8 with a byte order mark, which must not appear in the body. The literal is
    // split after \x9F because the following e is a hex digit and would be read as part of the
    // escape.
    dir.Write("notes.txt", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\r\nzweite Zeile");
    CScanItemSourceTestDouble source(MakeTestItem(77), dir.WPath("notes.txt"));
    CDocReaderFactoryPlainTextImpl factory;
    std::shared_ptr<RKIdx::CDocReaderI> doc;
    ASSERT_EQ(factory.CreateReader(source, doc), S_OK);
    EXPECT_EQ(source.holder.use_count(), 2); // the reader keeps what the file was opened through

    ASSERT_EQ(doc->GetFieldCount(), 2u);
    EXPECT_EQ(doc->GetFieldInfo(0)->name, L"IS_ID");
    EXPECT_EQ(doc->GetFieldInfo(0)->kind, RKIdx::FIELD_TERM_STORED);
    EXPECT_EQ(doc->GetFieldInfo(1)->name, L"IS_DOCUMENT_BODY");
    // An index past the last field still describes the body, whereas asking for the value of field
    // 2 is refused.
    EXPECT_EQ(doc->GetFieldInfo(5)->name, L"IS_DOCUMENT_BODY");
    EXPECT_EQ(doc->GetFieldInfo(1)->kind, RKIdx::FIELD_TEXT_OR_STREAM);
    VARIANT id;
    ASSERT_EQ(doc->GetFieldValue(0, id), S_OK);
    EXPECT_EQ(id.vt, VT_UI8);
    EXPECT_EQ(id.ullVal, 77u);
    VARIANT none;
    EXPECT_EQ(doc->GetFieldValue(2, none), E_INVALIDARG);

    EXPECT_EQ(ReadBody(*doc), L"Gr\u00fc\u00dfe aus K\u00f6ln\r\nzweite Zeile");
    EXPECT_EQ(ReadBody(*doc, 1), L"Gr\u00fc\u00dfe aus K\u00f6ln\r\nzweite Zeile"); // each reader starts afresh
    doc.reset();
    EXPECT_EQ(source.holder.use_count(), 1);
}

TEST(CDocReaderFactories, FilterReaderUsesTheItemsNameAndFailsWithItsText)
{
    ScopedTempDir dir;
    dir.Write("copy.tmp", "{\\rtf1\\ansi Archived words\\par}");
    CScanItemSourceTestDouble source(MakeTestItem(5), dir.WPath("copy.tmp"));
    source.SetFullPath(L"/media/disc/archive.7z/inner.rtf"); // the member's own name decides its type
    CDocReaderFactoryIFilterImpl factory;
    std::shared_ptr<RKIdx::CDocReaderI> doc;
    ASSERT_EQ(factory.CreateReader(source, doc), S_OK);
    // The line feed at the end is what the filter makes of \par.
    EXPECT_EQ(ReadBody(*doc, 4), L"Archived words\n");

    // A document the filter cannot read leaves string 7136 as the last error.
    dir.Write("bad.pdf", "%PDF-1.4 nothing");
    CScanItemSourceTestDouble bad(MakeTestItem(6), dir.WPath("bad.pdf"));
    // Cleared first, so the check below asks only whether the failed call handed out a reader.
    doc.reset();
    EXPECT_TRUE(FAILED(factory.CreateReader(bad, doc)));
    EXPECT_FALSE(doc);
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"The document filter for this file cannot be loaded.");

    // An empty file has no words in any format: not taken, and nothing failed.
    CVQErrorGlobal::Store(CVQError(S_OK, L""));
    dir.Write("empty.pdf", "");
    CScanItemSourceTestDouble empty(MakeTestItem(7), dir.WPath("empty.pdf"));
    EXPECT_EQ(factory.CreateReader(empty, doc), VQ_E_DOC_NOT_TAKEN);
    EXPECT_FALSE(doc);
    EXPECT_TRUE(CVQErrorGlobal::Snapshot().GetDescription().empty());
}
