/*
 * Exercises the adapters that present a buffer as a file, and a buffer or a file as a stream. The
 * buffer adapters are given a pointer and a length, so the tests keep the data alive beside them.
 * A read that delivers fewer bytes than asked still succeeds; only the next one reports the end,
 * with a code that depends on the adapter. The final test hands both kinds of stream to libxml2,
 * which pulls a larger document through them in pieces.
 */
#include "core/files/CVQFileMemImpl.h"
#include "core/files/VQFileHelpers.h"
#include "testsupport/ScopedTempDir.h"
#include "core/files/VQXmlStreamInput.h"
#include "database/streams/CStreamOnBufImpl.h"
#include "database/streams/CStreamOnVQFileImpl.h"
#include "database/streams/CVQFileOnBufImpl.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <string>

namespace {

TEST(CVQFileOnBufImpl, ReadsToTheEndAndNeverOutsideTheBuffer)
{
    const char data[] = "abcdef";
    // The length leaves out the terminating NUL, so reading it would count as running past the
    // end.
    CVQFileOnBufImpl file(data, 6);
    char buf[8] = {};
    DWORD n = 0;
    ASSERT_EQ(S_OK, file.Read(buf, 4, &n));
    EXPECT_EQ(4u, n);
    ASSERT_EQ(S_OK, file.Read(buf, 4, &n));
    EXPECT_EQ(2u, n);
    // The second read delivers "ef", so f lands at index 1 and the rest of buf keeps its earlier
    // content.
    EXPECT_EQ('f', buf[1]);
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, file.Read(buf, 4, &n));
    EXPECT_EQ(0u, n);

    // Seeks: past the end is accepted and reads as the end; below 0 is refused.
    EXPECT_EQ(S_OK, file.Seek(100, FILE_BEGIN));
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, file.Read(buf, 1, nullptr));
    EXPECT_EQ(S_OK, file.Seek(2, FILE_BEGIN));
    EXPECT_EQ(E_INVALIDARG, file.Seek(-3, FILE_CURRENT));
    EXPECT_EQ(E_INVALIDARG, file.Seek(-1, FILE_BEGIN));
    // The smallest possible offset checks that adding it to the position gives neither an overflow
    // nor a valid place.
    EXPECT_EQ(E_INVALIDARG, file.Seek(INT64_MIN, FILE_CURRENT));
    // Seeking to the end answers with the end code and does not move: the position below is still
    // the 2 set before, as it is after the refused seeks.
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, file.Seek(0, FILE_END));
    LONGLONG pos = 0;
    file.GetPosition(pos);
    EXPECT_EQ(2, pos);
    EXPECT_EQ(S_OK, file.Seek(-2, FILE_CURRENT));
    ASSERT_EQ(S_OK, file.Read(buf, 1, &n));
    EXPECT_EQ('a', buf[0]);
}

TEST(CVQFileOnBufImpl, IsReadOnly)
{
    const char data[] = "x";
    CVQFileOnBufImpl file(data, 1);
    EXPECT_EQ(E_NOTIMPL, file.Write("y", 1));
    EXPECT_EQ(E_NOTIMPL, file.SetSize(0));
    EXPECT_EQ(E_NOTIMPL, file.LockRange(0, 1));
    EXPECT_EQ(E_NOTIMPL, file.Flush());
    EXPECT_EQ(E_NOTIMPL, file.Close());
    // The object never counts as open, although reading works; IsOpen is no test for readability
    // here.
    EXPECT_FALSE(file.IsOpen());
    CVQFileOnBufImpl empty(data, 0);
    char c;
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, empty.Read(&c, 1, nullptr));
}

TEST(StreamAdapters, EndCodesDifferBetweenFileAndBufferStreams)
{
    auto mem = std::make_shared<CVQFileMemImpl>();
    mem->Write("hello", 5);
    // The write left the position at the end, and the stream reads from wherever the file stands.
    mem->Seek(0, FILE_BEGIN);
    CStreamOnVQFileImpl fileStream(mem);
    CStreamOnBufImpl bufStream("hello", 5);
    char buf[4];
    ULONG n = 0;
    // Both adapters must agree on these steps; they part only at the end of the data, which is
    // checked after the loop. "hello" comes as 4 bytes and then 1.
    for (CVQStreamI* s : {static_cast<CVQStreamI*>(&fileStream), static_cast<CVQStreamI*>(&bufStream)}) {
        EXPECT_EQ(E_INVALIDARG, s->Read(nullptr, 1, &n));
        EXPECT_EQ(S_OK, s->Read(buf, 0, &n));
        EXPECT_EQ(S_OK, s->Read(buf, 4, &n));
        EXPECT_EQ(4u, n);
        EXPECT_EQ(S_OK, s->Read(buf, 4, &n));
        EXPECT_EQ(1u, n);
    }
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, fileStream.Read(buf, 4, &n));

    // The count may be left out, also over a disk file, which itself insists on one.
    ScopedTempDir dir;
    dir.Write("f", "xyz");
    std::shared_ptr<CVQFileI> disk;
    ASSERT_EQ(S_OK, OpenFSFileForRead(dir.WPath("f"), disk));
    // Reads two bytes without a count, then one of the four asked for, then the end: three
    // different cases over the same three-byte file.
    CStreamOnVQFileImpl diskStream(disk);
    EXPECT_EQ(S_OK, diskStream.Read(buf, 2, nullptr));
    EXPECT_EQ('y', buf[1]);
    EXPECT_EQ(S_OK, diskStream.Read(buf, 4, &n));
    EXPECT_EQ(1u, n);
    EXPECT_EQ(STRSAFE_E_END_OF_FILE, diskStream.Read(buf, 4, nullptr));
    // The buffer stream reports its end with S_FALSE, which passes SUCCEEDED. A loop that stops
    // only on failure codes would not end here, so the count has to be looked at.
    EXPECT_EQ(S_FALSE, bufStream.Read(buf, 4, &n));
    EXPECT_EQ(0u, n);

    ULONGLONG size = 0;
    EXPECT_EQ(S_OK, fileStream.Stat(size));
    EXPECT_EQ(5u, size);
    // The size is available only from the stream over a file.
    EXPECT_EQ(E_NOTIMPL, bufStream.Stat(size));
}

// The adapters feed libxml2 through its I/O callbacks.
TEST(StreamAdapters, LibxmlParsesThroughBothAdapters)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root a=\"1\">";
    for (int i = 0; i < 5000; ++i) // larger than libxml2's first read
        xml += "<item n=\"" + std::to_string(i) + "\">caf\xc3\xa9</item>";
    xml += "</root>";

    auto mem = std::make_shared<CVQFileMemImpl>();
    mem->Write(xml.data(), static_cast<DWORD>(xml.size()));
    mem->Seek(0, FILE_BEGIN);
    CStreamOnVQFileImpl fileStream(mem);
    // Refers to the bytes of xml, which must not change or go away while the stream is in use.
    CStreamOnBufImpl bufStream(xml.data(), xml.size());

    for (CVQStreamI* s : {static_cast<CVQStreamI*>(&fileStream), static_cast<CVQStreamI*>(&bufStream)}) {
        xmlDocPtr doc = ReadXmlDocFromStream(*s, "test.xml", XML_PARSE_NONET);
        ASSERT_NE(nullptr, doc);
        xmlNodePtr root = xmlDocGetRootElement(doc);
        ASSERT_NE(nullptr, root);
        EXPECT_STREQ("root", reinterpret_cast<const char*>(root->name));
        EXPECT_EQ(5000u, xmlChildElementCount(root));
        // Looking at the last item shows that the document came through to its end, and the
        // two-byte character that it survived the pieces it was read in.
        xmlChar* text = xmlNodeGetContent(xmlLastElementChild(root));
        EXPECT_STREQ("caf\xc3\xa9", reinterpret_cast<const char*>(text));
        // The text is a copy made by libxml2 and has to be released with its own function,
        // separately from the document.
        xmlFree(text);
        xmlFreeDoc(doc);
    }

    const std::string broken = "<root><open></root>";
    CStreamOnBufImpl brokenStream(broken.data(), broken.size());
    // The unclosed element makes the document malformed, and the parser gives no partial tree.
    // NOERROR only keeps the expected message out of the test output.
    xmlDocPtr doc = ReadXmlDocFromStream(brokenStream, "broken.xml", XML_PARSE_NONET | XML_PARSE_NOERROR);
    EXPECT_EQ(nullptr, doc);
    // Freeing a null document does nothing, so this line matters only if the expectation above
    // fails.
    xmlFreeDoc(doc);
}

} // namespace
