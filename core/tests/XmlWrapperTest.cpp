/*
 * Checks the XML layer from three sides: the SAX reader that calls handlers while parsing, the DOM
 * document that is built in memory and saved, and the stream writer that writes straight to a
 * file. Recording handlers turn the reader's callbacks into lines of text that can be compared as
 * a whole. What the document and the writer produce is fed back through the reader, so both
 * directions are checked against each other. Other tests cover failing handlers, entities,
 * malformed input, base64 and a file that refuses writes.
 */
#include "core/errors/VQError.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/xml/CFactory3Impl.h"
#include "core/xml/CXMLStreamWriter.h"
#include "core/xml/VQXmlDataTypes.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/core/ScopedXmlLoaderCounter.h"
#include "testsupport/core/MemFileText.h"

#include <gtest/gtest.h>


#include <filesystem>
#include <functional>

#include <stdexcept>
#include <string>
#include <vector>

using namespace DORAVOD;

namespace {

// Records every callback as one line: "<name>:<event> <details>".
class CRecorder : public CSAXContentHandlerI {
public:
    // The log is held by reference and must outlive the recorder. Several recorders can share one
    // log, which then shows the order of calls across handlers.
    CRecorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    HRESULT StartElement(const std::wstring& uri, const std::wstring& local, const std::wstring& qName,
                         const std::shared_ptr<CSAXAttributesI>& attrs) override
    {
        // The line is logged before OnStart runs, so an element whose hook fails or throws is
        // still recorded.
        std::string line = m_name + ":start " + qbwin::WideToUtf8(qName);
        for (int i = 0; i < attrs->GetLength(); ++i) {
            std::wstring q, v;
            attrs->GetQName(i, q);
            attrs->GetValue(i, v);
            line += " " + qbwin::WideToUtf8(q) + "=" + qbwin::WideToUtf8(v);
        }
        // The namespace part is added only for elements that have one, as in "r:start p:f
        // {urn:p}f".
        if (!uri.empty())
            line += " {" + qbwin::WideToUtf8(uri) + "}" + qbwin::WideToUtf8(local);
        m_log.push_back(line);
        return OnStart ? OnStart(local) : S_OK;
    }
    HRESULT EndElement(const std::wstring&, const std::wstring& local, const std::wstring&) override
    {
        m_log.push_back(m_name + ":end " + qbwin::WideToUtf8(local));
        return OnEnd ? OnEnd(local) : S_OK;
    }
    // Text is gathered rather than logged, because a parser may deliver one run of text in several
    // pieces.
    HRESULT Characters(const std::wstring& text) override
    {
        m_text += text;
        return S_OK;
    }
    HRESULT SkippedEntity(const std::wstring& name) override
    {
        m_log.push_back(m_name + ":skipped " + qbwin::WideToUtf8(name));
        return S_OK;
    }
    // Optional hooks that receive the local name. Their result goes back to the reader, so a
    // failure code stops the parse; an unset hook counts as success.
    std::function<HRESULT(const std::wstring&)> OnStart, OnEnd;
    std::wstring m_text;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Keeps line and message of errors and fatal errors in one pair of lists, in step with each other,
// and ignores warnings.
class CErrors : public CSAXErrorHandlerI {
public:
    HRESULT Error(const std::shared_ptr<CSAXLocatorI>& l, const std::wstring& m, HRESULT) override { return Add(l, m); }
    HRESULT FatalError(const std::shared_ptr<CSAXLocatorI>& l, const std::wstring& m, HRESULT) override
    {
        return Add(l, m);
    }
    HRESULT IgnorableWarning(const std::shared_ptr<CSAXLocatorI>&, const std::wstring&, HRESULT) override
    {
        return S_OK;
    }
    std::vector<int> lines;
    std::vector<std::wstring> messages;

private:
    HRESULT Add(const std::shared_ptr<CSAXLocatorI>& l, const std::wstring& m)
    {
        lines.push_back(l->GetLineNumber());
        messages.push_back(m);
        return S_OK;
    }
};

// The factory is a local object, so the reader it makes must be able to outlive it.
std::shared_ptr<CSAXXMLReaderI> NewReader()
{
    CFactory3Impl factory;
    std::shared_ptr<CSAXXMLReaderI> reader;
    EXPECT_EQ(factory.CreateSAXXMLReader(reader), S_OK);
    return reader;
}

HRESULT ParseText(CSAXXMLReaderI& reader, const std::string& xml)
{
    return reader.ParseBuffer(xml.data(), xml.size());
}

} // namespace

TEST(XmlSaxReader, SectionsSwitchHandlersThroughTheStack)
{
    std::vector<std::string> log;
    auto reader = NewReader();
    auto root = std::make_shared<CRecorder>("root", log);
    auto items = std::make_shared<CRecorder>("items", log);
    auto inner = std::make_shared<CRecorder>("inner", log);
    // The root pushes the items handler at <items> (the root still sees that start); the
    // items handler pushes the inner one at <deep>, which pops itself at </deep>; the items
    // handler pops itself at </items>.
    root->OnStart = [&](const std::wstring& name) {
        // The result of the push becomes the handler's own result, so a failed push would end the
        // parse.
        return name == L"items" ? reader->PushContentHandler(items) : S_OK;
    };
    items->OnStart = [&](const std::wstring& name) {
        return name == L"deep" ? reader->PushContentHandler(inner) : S_OK;
    };
    // The pop happens inside the end callback: the inner handler still logs the end of "deep", and
    // the next event goes to the handler below it.
    inner->OnEnd = [&](const std::wstring& name) { return name == L"deep" ? reader->PopContentHandler() : S_OK; };
    items->OnEnd = [&](const std::wstring& name) { return name == L"items" ? reader->PopContentHandler() : S_OK; };
    ASSERT_EQ(reader->SetContentHandler(root), S_OK);

    ASSERT_EQ(ParseText(*reader, "<catalog eng_ver=\"2\"><items><is id=\"1\"/><deep><x/></deep><is id=\"2\"/></items>"
                                 "<categories/></catalog>"),
              S_OK);
    // A start tag is logged by the handler that pushes and the matching end tag by the one that
    // pops. That is why "items" starts in root and ends in items, and "deep" starts in items and
    // ends in inner.
    const std::vector<std::string> expected = {
        "root:start catalog eng_ver=2", "root:start items", "items:start is id=1", "items:end is",
        "items:start deep",             "inner:start x",     "inner:end x",         "inner:end deep",
        "items:start is id=2",          "items:end is",      "items:end items",     "root:start categories",
        "root:end categories",          "root:end catalog"};
    EXPECT_EQ(log, expected);

    // Popping with an empty stack keeps the base handler.
    log.clear();
    // Without this the hook would stay set for the second parse.
    root->OnStart = nullptr;
    EXPECT_EQ(reader->PopContentHandler(), S_OK);
    ASSERT_EQ(ParseText(*reader, "<a/>"), S_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"root:start a", "root:end a"}));
}

TEST(XmlSaxReader, AFailingOrThrowingHandlerStopsTheParse)
{
    // Runs the same document twice, with the handler first returning a failure code and then
    // throwing.
    for (const bool throws : {false, true}) {
        std::vector<std::string> log;
        auto reader = NewReader();
        auto root = std::make_shared<CRecorder>("root", log);
        root->OnStart = [&](const std::wstring& name) -> HRESULT {
            if (name != L"bad")
                return S_OK;
            if (throws)
                throw std::runtime_error("handler failed");
            return E_ACCESSDENIED;
        };
        reader->SetContentHandler(root);
        const HRESULT hr = ParseText(*reader, "<r><ok/><bad/><never/></r>");
        // A returned code reaches the caller unchanged, while an exception is caught on the way
        // and becomes E_FAIL.
        EXPECT_EQ(hr, throws ? E_FAIL : E_ACCESSDENIED);
        // Nothing follows the start of "bad", not even its end.
        EXPECT_EQ(log, (std::vector<std::string>{"root:start r", "root:start ok", "root:end ok", "root:start bad"}));
    }
}

TEST(XmlSaxReader, EntitiesAreNeverExpandedAndNoFileIsRead)
{
    ScopedTempDir dir;
    const auto secret = dir.Write("secret.txt", "TOPSECRET");
    const std::string url = "file://" + secret.string();
    // Counts the requests made to the XML library's loader for outside content, so an attempt
    // shows up even if its text goes nowhere.
    ScopedXmlLoaderCounter loads;

    const std::vector<std::string> documents = {
        // An external general entity.
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + url + "\">]><r>&x;</r>",
        // An external DTD and parameter entity.
        "<!DOCTYPE r SYSTEM \"" + url + "\"><r>text</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><r/>",
        // Nested internal entities (exponential expansion if expanded).
        "<!DOCTYPE r [<!ENTITY a \"TOPSECRET\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>",
    };
    for (const auto& doc : documents) {
        SCOPED_TRACE(doc);
        // The counter is shared by the loop, so it starts again from zero for each document.
        loads.Reset();
        std::vector<std::string> log;
        auto reader = NewReader();
        auto root = std::make_shared<CRecorder>("root", log);
        reader->SetContentHandler(root);
        reader->SetErrorHandler(std::make_shared<CErrors>());
        // The result is left unchecked, since refusing a document and parsing it without the
        // entity are both acceptable.
        ParseText(*reader, doc);
        EXPECT_EQ(loads.GetCalls(), 0);
        // The nested internal entities contain the same word as the file, so this one check covers
        // expansion as well as reading.
        EXPECT_EQ(root->m_text.find(L"TOPSECRET"), std::wstring::npos);
    }
}

// Names are converted once per parse and remembered up to a limit: past it, with prefixes,
// with fewer attributes than the element before, and in a second parse, every name and
// attribute still arrives as written.
TEST(XmlSaxReader, ManyNamesArriveAsWrittenInEveryParse)
{
    std::vector<std::string> log;
    auto reader = NewReader();
    reader->SetContentHandler(std::make_shared<CRecorder>("r", log));
    std::string xml = "<root xmlns:p=\"urn:p\">";
    // The namespace declaration on the root is not expected among its attributes.
    std::vector<std::string> expected = {"r:start root"};
    // A round adds a new element name and a new attribute name, about 10,000 in the end. For i = 7
    // it writes <e7 a7="7" p:b="x"/><p:f/>; the second element has no attributes, so leftovers
    // from the first would show.
    for (int i = 0; i < 5000; ++i) {
        const std::string n = std::to_string(i);
        xml += "<e" + n + " a" + n + "=\"" + n + "\" p:b=\"x\"/><p:f/>";
        expected.insert(expected.end(), {"r:start e" + n + " a" + n + "=" + n + " p:b=x", "r:end e" + n,
                                         "r:start p:f {urn:p}f", "r:end f"});
    }
    xml += "</root>";
    expected.push_back("r:end root");
    ASSERT_EQ(ParseText(*reader, xml), S_OK);
    EXPECT_EQ(log, expected);

    log.clear();
    // The same reader now sees the prefix p bound to another address, so a namespace remembered
    // from the first parse would show up as urn:p.
    ASSERT_EQ(ParseText(*reader, "<e1 z=\"1\"><p:f xmlns:p=\"urn:q\" p:z=\"2\"/></e1>"), S_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"r:start e1 z=1", "r:start p:f p:z=2 {urn:q}f", "r:end f", "r:end e1"}));
}

TEST(XmlSaxReader, AttributeValuesComeBackAsTheDocumentMeansThem)
{
    // The first field is the attribute as it stands in the document, the second the value the
    // handler should get.
    struct Case {
        std::string written;
        std::wstring read;
    };
    // References are resolved exactly once: "&amp;#38;" gives the text "&#38;" and not a lone
    // ampersand.
    const Case cases[] = {
        {"&amp;", L"&"},
        {"&#38;", L"&"},
        {"&#x26;", L"&"},
        {"Disc &amp; tracks", L"Disc & tracks"},
        {"&amp;#38;", L"&#38;"},
        {"&amp;amp;&amp;", L"&amp;&"},
        {"a &lt; b &gt; c &quot;&apos;", L"a < b > c \"'"},
        {"plain", L"plain"},
        {"Caf\xC3\xA9 &amp; \xE2\x82\xAC", L"Caf\u00e9 & \u20ac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        struct CValue : CSAXContentHandlerI {
            HRESULT StartElement(const std::wstring&, const std::wstring&, const std::wstring&,
                                 const std::shared_ptr<CSAXAttributesI>& attrs) override
            {
                // The look-up's result is the handler's result, so a failed look-up stops the
                // parse and is caught by the assertion below.
                return attrs->GetValueFromName(L"", L"v", value);
            }
            std::wstring value;
        };
        auto handler = std::make_shared<CValue>();
        auto reader = NewReader();
        reader->SetContentHandler(handler);
        ASSERT_EQ(ParseText(*reader, "<r v=\"" + c.written + "\"/>"), S_OK);
        EXPECT_EQ(handler->value, c.read);
    }
}

TEST(XmlSaxReader, TextComesBackAsWritten)
{
    std::vector<std::string> log;
    auto reader = NewReader();
    auto recorder = std::make_shared<CRecorder>("r", log);
    reader->SetContentHandler(recorder);
    ASSERT_EQ(ParseText(*reader, "<r>ab \xC3\xA9 &amp; c<x/>\n  plain<y>\xE2\x82\xAC</y></r>"), S_OK);
    // The text of nested elements is joined in document order, with the line break and the
    // indentation kept.
    EXPECT_EQ(recorder->m_text, L"ab \u00e9 & c\n  plain\u20ac");
}

TEST(XmlSaxReader, MalformedDocumentReportsItsLine)
{
    auto reader = NewReader();
    std::vector<std::string> log;
    reader->SetContentHandler(std::make_shared<CRecorder>("root", log));
    auto errors = std::make_shared<CErrors>();
    reader->SetErrorHandler(errors);
    // The wrong end tag is on the third line, and that is the line the error handler should be
    // told.
    EXPECT_EQ(ParseText(*reader, "<r>\n<a>\n</b></r>"), VQ_E_XML_NOT_WELL_FORMED);
    ASSERT_FALSE(errors->lines.empty());
    EXPECT_EQ(errors->lines.front(), 3);
    EXPECT_FALSE(errors->messages.front().empty());
    // A document without any content is refused with the same code.
    EXPECT_EQ(ParseText(*reader, ""), VQ_E_XML_NOT_WELL_FORMED);
}

TEST(XmlDomDocument, SavedIndentedWithTypedBinaryAndWhole64BitValues)
{
    CFactory3Impl factory;
    std::shared_ptr<CDOMDocumentI> doc;
    ASSERT_EQ(factory.CreateDOMDocument(doc), S_OK);
    std::shared_ptr<CDOMElementI> root, data, note;
    ASSERT_EQ(doc->CreateElement(L"catalog", root), S_OK);
    ASSERT_EQ(doc->CreateElement(L"isattr", data), S_OK);
    ASSERT_EQ(doc->CreateElement(L"note", note), S_OK);
    // Stays outside the tree, so it must not appear in the output and has to be released along
    // with the rest.
    std::shared_ptr<CDOMElementI> unused;
    ASSERT_EQ(doc->CreateElement(L"never-appended", unused), S_OK);
    // A space is not allowed in an XML name.
    EXPECT_EQ(doc->CreateElement(L"bad name", unused), E_INVALIDARG);

    std::vector<std::uint8_t> bytes;
    // The cast keeps the low byte, so values wrap: i = 37 gives 259, stored as 3. A wide mix of
    // byte values results.
    for (int i = 0; i < 300; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i * 7));
    ASSERT_EQ(data->SetTypedValue(kDataTypeBase64, qbwin::MakeVariantBytes(bytes)), S_OK);
    // 4294967301 does not fit in 32 bits, so a shortened value would read back as 5.
    ASSERT_EQ(root->SetAttribute(L"big", qbwin::MakeVariantI8((LONGLONG(1) << 32) + 5)), S_OK);
    ASSERT_EQ(root->SetAttribute(L"old", qbwin::MakeVariantI4(-7)), S_OK);
    // The text holds a literal "&amp;", which has to be escaped once more when saved to come back
    // unchanged.
    ASSERT_EQ(note->SetText(L"a < b & \u00e9 &amp;"), S_OK);
    ASSERT_EQ(root->AppendChild(data), S_OK);
    ASSERT_EQ(root->AppendChild(note), S_OK);
    ASSERT_EQ(doc->AppendChild(root), S_OK);
    // The note already sits below the root, so accepting this would close a loop in the tree.
    EXPECT_EQ(note->AppendChild(root), E_INVALIDARG);

    CVQFileMemImpl out;
    ASSERT_EQ(doc->SaveIndented(out), S_OK);
    const std::string text = qbtest::MemFileText(out);
    // Searching backwards from position 0 can match only at the start, so this tests how the text
    // begins.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog", 0), 0u) << text;
    EXPECT_NE(text.find("\n  <isattr"), std::string::npos) << text;

    // Read back through the SAX reader: the typed value decodes to the same bytes.
    struct CBack : CSAXContentHandlerI {
        HRESULT StartElement(const std::wstring&, const std::wstring& local, const std::wstring&,
                             const std::shared_ptr<CSAXAttributesI>& attrs) override
        {
            // Remembers the open element, as Characters is not told which one its text belongs to.
            current = local;
            if (local == L"catalog") {
                attrs->GetValueFromQName(L"big", big);
                attrs->GetValueFromQName(L"old", old);
            }
            // Looked up by namespace and local name, so the prefix chosen by the document does not
            // matter.
            if (local == L"isattr")
                attrs->GetValueFromName(kDataTypesNamespace, L"dt", type);
            return S_OK;
        }
        // Text outside the isattr element, including the indentation between elements, goes to
        // noteText. The note is therefore searched for in it further down and not compared whole.
        HRESULT Characters(const std::wstring& t) override
        {
            (current == L"isattr" ? b64 : noteText) += t;
            return S_OK;
        }
        HRESULT EndElement(const std::wstring&, const std::wstring&, const std::wstring&) override
        {
            // Without this the line break after the isattr element would be added to the base64
            // text.
            current.clear();
            return S_OK;
        }
        std::wstring current, big, old, type, b64, noteText;
    };
    auto back = std::make_shared<CBack>();
    auto reader = NewReader();
    reader->SetContentHandler(back);
    ASSERT_EQ(ParseText(*reader, text), S_OK);
    EXPECT_EQ(back->big, L"4294967301");
    EXPECT_EQ(back->old, L"-7");
    EXPECT_EQ(back->type, L"bin.base64");
    std::vector<std::uint8_t> decoded;
    ASSERT_TRUE(DecodeBase64(back->b64, decoded));
    EXPECT_EQ(decoded, bytes);
    EXPECT_NE(back->noteText.find(L"a < b & \u00e9 &amp;"), std::wstring::npos);

    // A file on disk holds the same document.
    ScopedTempDir dir;
    ASSERT_EQ(doc->SaveToFile(dir.WPath("out.xml")), S_OK);
    // The 300 bytes alone make 300 / 3 * 4 = 400 base64 characters, so a complete file must be
    // larger.
    EXPECT_TRUE(std::filesystem::file_size(dir.Path() / "out.xml") > 400);
}

TEST(XmlDataTypes, Base64DecodingRefusesWhatIsNotBase64)
{
    struct Case {
        std::wstring text;
        bool ok;
        std::string bytes;
    };
    // White space is skipped, but the characters left must form whole groups of four, with at most
    // two "=" and those at the very end. "TQ==TWFu" fails for data after the padding, "TWF" for an
    // incomplete group.
    const Case cases[] = {
        {L"", true, ""},          {L"TQ==", true, "M"},     {L"TWE=", true, "Ma"},  {L"TWFu", true, "Man"},
        {L" TW\nFu\t", true, "Man"}, {L"TWF", false, ""},    {L"T===", false, ""},   {L"TQ==TWFu", false, ""},
        {L"TW!u", false, ""},     {L"=TWF", false, ""},     {L"TQ=x", false, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out;
        EXPECT_EQ(DecodeBase64(c.text, out), c.ok) << qbwin::WideToUtf8(c.text);
        if (c.ok) {
            EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
        }
    }
    // 20 bytes make six full groups and a rest of two bytes, so 28 characters with one "=".
    const std::string all = "any carnal pleasure.";
    const std::string enc = EncodeBase64(reinterpret_cast<const std::uint8_t*>(all.data()), all.size());
    EXPECT_EQ(enc, "YW55IGNhcm5hbCBwbGVhc3VyZS4=");
}

namespace {

// A memory file that refuses every write once it holds limit bytes.
class CFullFile : public CVQFileMemImpl {
public:
    explicit CFullFile(LONGLONG limit) : m_limit(limit) {}
    using CVQFileI::Write;
    // Naming the base class's Write in a using declaration keeps its other overloads visible,
    // which this override would otherwise hide.
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override
    {
        LONGLONG size = 0;
        GetSize(size);
        // A write that would cross the limit is refused as a whole. With a limit of 100 and 60
        // bytes held, 40 more fit and 41 do not.
        if (size + count > m_limit)
            return HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        return CVQFileMemImpl::Write(buffer, count, written);
    }

private:
    LONGLONG m_limit;
};

} // namespace

TEST(XmlStreamWriter, WritesIndentedUtf8WithEscapedValuesAndBase64)
{
    // Declared outside the block, so the writer is destroyed first and the file is read only after
    // that.
    CVQFileMemImpl out;
    {
        CXMLStreamWriter writer(out);
        writer.StartDocument();
        writer.StartElement("catalog");
        // Narrow text is passed as a string view and wide text as a wstring; in both cases the
        // file receives UTF-8.
        writer.WriteAttribute("xmlns:dt", std::string_view("urn:schemas-microsoft-com:datatypes"));
        writer.StartElement("category");
        writer.WriteAttribute("text", std::wstring(L"R&B <\"live\"> \u00e9"));
        writer.EndElement();
        // Nothing is written between start and end, which gives the short form <empty/>.
        writer.StartElement("empty");
        writer.EndElement();
        writer.StartElement("isattr");
        // Attributes have to come before the content, because the content closes the start tag.
        writer.WriteAttribute("dt:dt", std::string_view("bin.base64"));
        // "Man" encodes to TWFu, and the single zero byte left over gives AA==.
        const std::uint8_t bytes[] = {'M', 'a', 'n', 0};
        writer.WriteBase64(bytes, sizeof(bytes));
        writer.EndElement();
        writer.EndDocument();
    }
    // Child elements go on lines of their own, indented by two spaces, but the base64 text stays
    // next to its tags so that no blanks enter it.
    EXPECT_EQ(qbtest::MemFileText(out), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<catalog xmlns:dt=\"urn:schemas-microsoft-com:datatypes\">\n"
                            "  <category text=\"R&amp;B &lt;&quot;live&quot;&gt; \xc3\xa9\"/>\n"
                            "  <empty/>\n"
                            "  <isattr dt:dt=\"bin.base64\">TWFuAA==</isattr>\n"
                            "</catalog>\n");

    // What the writer wrote, the reader reads back as it was given.
    struct CText : CSAXContentHandlerI {
        HRESULT StartElement(const std::wstring&, const std::wstring& local, const std::wstring&,
                             const std::shared_ptr<CSAXAttributesI>& attrs) override
        {
            if (local == L"category")
                attrs->GetValueFromName(L"", L"text", text);
            return S_OK;
        }
        std::wstring text;
    };
    auto back = std::make_shared<CText>();
    auto reader = NewReader();
    reader->SetContentHandler(back);
    const std::string text = qbtest::MemFileText(out);
    ASSERT_EQ(ParseText(*reader, text), S_OK);
    EXPECT_EQ(back->text, L"R&B <\"live\"> \u00e9");
}

TEST(XmlStreamWriter, AFileThatRefusesWritesFailsWithItsCode)
{
    CFullFile out(100);
    // Without this flag a writer that swallowed the error would pass, since the catch block would
    // not run.
    bool thrown = false;
    try {
        CXMLStreamWriter writer(out);
        writer.StartDocument();
        writer.StartElement("r");
        // An item takes about 56 bytes, so some 56,000 are written against a limit of 100. The
        // error may surface in the middle of the loop or at the end of the document, and both lie
        // within the try block.
        for (int i = 0; i < 1000; ++i) {
            writer.StartElement("item");
            writer.WriteAttribute("name", std::string_view("a value long enough to fill the buffer"));
            writer.EndElement();
        }
        writer.EndDocument();
    } catch (const CVQError& e) {
        thrown = true;
        // The file's own code must arrive in the exception, not a general failure.
        EXPECT_EQ(e.GetCode(), HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    }
    EXPECT_TRUE(thrown);
}
