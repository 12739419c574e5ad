/*
 * Writes small documents into a temporary folder, lets the registry pick an extractor for each by
 * path, and compares the text joined from its chunks with the words that should and should not be
 * there. Damaged files, child process limits and replaceable PDF and HTML readers have tests of
 * their own. The readers are set for the whole process, so the test that swaps them puts the
 * previous one back before it goes on to the next kind.
 */
#include "fulltext/extract/CDocTextExtractorRegistry.h"
#include "fulltext/extract/DocTextExtractors.h"
#include "fulltext/extract/internal/ExtractorSupport.h"

#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/fulltext/TestDocuments.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The whole text an extractor gives for a file.
HRESULT Extract(const std::wstring& path, std::wstring& text)
{
    // Callers reuse one string for several files, so the words of an earlier file must not remain
    // when this call fails early.
    text.clear();
    const auto extractor = CDocTextExtractorRegistry::Instance().FindForFile(path);
    // E_NOTIMPL marks a file that no extractor claims, which the tests tell apart from a document
    // that fails to open or read.
    if (!extractor)
        return E_NOTIMPL;
    CTextChunkSourcePtr source;
    HRESULT hr = extractor->Open(path, source);
    if (FAILED(hr))
        return hr;
    std::wstring piece;
    // The loop can end only on a failure code, so the normal end of the text arrives as one too:
    // STRSAFE_E_END_OF_FILE becomes S_OK below, and another failure is returned with the pieces
    // read so far still in text.
    while (SUCCEEDED(hr = source->NextChunk(piece)))
        text += piece;
    return hr == STRSAFE_E_END_OF_FILE ? S_OK : hr;
}

} // namespace

TEST(DocTextExtractors, EachTypeGivesItsWords)
{
    struct Case {
        const char* file;
        std::string bytes;
        std::vector<std::wstring> present;
        std::vector<std::wstring> absent;
    };
    const Case cases[] = {
        {"page.HTML",
         "<html><head><title>Harbour</title><style>p { colour: red }</style>"
         "<script>var hidden = 'scripted';</script></head>"
         "<body><p>Light<b>house</b></p><p>keeper</p><p>caf&eacute; &amp; more</p></body></html>",
         {L"Harbour", L"Lighthouse keeper", L"caf\u00e9 & more"},
         {L"scripted", L"colour", L"housekeeper"}},
        // A page that begins with its style sheet, as pages made by tools often do.
        {"diagram.html",
         "\n  <style>\n .heading { font-family: monospace; }\n </style>\n<div><h1>Railroad</h1><p>Syntax diagram</p></div>",
         {L"Railroad", L"Syntax diagram"},
         {L"monospace"}},
        {"latin.htm",
         "<html><head><meta charset=\"windows-1251\"></head><body>\xCC\xEE\xF1\xEA\xE2\xE0</body></html>",
         {L"\u041c\u043e\u0441\u043a\u0432\u0430"},
         {}},
        {"letter.rtf",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\colortbl;\\red0\\green0\\blue0;}"
         "{\\*\\generator Writer;}{\\info{\\title Secret title}}"
         "\\pard Dear caf\\'e9 owner,\\par Unicode \\u1046?zh and \\{braces\\}\\par}",
         {L"Dear caf\u00e9 owner,\nUnicode \u0416zh and {braces}"},
         {L"Times", L"Secret", L"Writer", L"red0"}},
        {"report.pdf", fttest::MakePdf("Quarterly lighthouse report"), {L"Quarterly lighthouse report"}, {}},
        {"notes.ini", "[section]\r\nkey=caf\xE9\r\n", {L"key=caf\u00e9"}, {}},
        {"memo.doc", "{\\rtf1\\ansi Plain words saved under a Word name}", {L"Plain words saved under a Word name"}, {L"rtf1"}},
    };
    ScopedTempDir dir;
    for (const Case& c : cases) {
        dir.Write(c.file, c.bytes);
        std::wstring text;
        // ASSERT ends the whole test here, since searching the text of a failed extraction would
        // only add misleading failures.
        ASSERT_EQ(Extract(dir.WPath(c.file), text), S_OK) << c.file;
        for (const std::wstring& word : c.present)
            EXPECT_NE(text.find(word), std::wstring::npos) << c.file << ": " << qbwin::WideToUtf8(text);
        for (const std::wstring& word : c.absent)
            EXPECT_EQ(text.find(word), std::wstring::npos) << c.file << ": " << qbwin::WideToUtf8(word);
    }
}

TEST(DocTextExtractors, DamagedDocumentsFailCleanly)
{
    ScopedTempDir dir;
    dir.Write("broken.pdf", "%PDF-1.4\nnot really a pdf");
    dir.Write("broken.xls", "this is no spreadsheet");
    std::wstring text;
    EXPECT_TRUE(FAILED(Extract(dir.WPath("broken.pdf"), text)));
    EXPECT_EQ(Extract(dir.WPath("broken.xls"), text), S_OK); // xls2csv reads nothing from it
    EXPECT_EQ(text, L"");
    EXPECT_TRUE(FAILED(Extract(dir.WPath("missing.rtf"), text)));
    EXPECT_EQ(Extract(dir.WPath("file_id.diz"), text), E_NOTIMPL); // no filter for it
    // Unbalanced and deep RTF never reads past its end nor overflows a stack.
    EXPECT_EQ(StripRtf("}}}{\\'4"), L"");
    // The word stands inside 100000 open groups, of which ten are closed. No text is expected from
    // it, and a parser that made one nested call per brace would need 100000 frames.
    std::string deep(100000, '{');
    deep.append("deep").append(10, '}');
    EXPECT_EQ(StripRtf(deep), L"");
    // \bin5 announces five raw bytes after its delimiting space, so "xxxxx" is skipped as data and
    // "b" follows "a" directly.
    EXPECT_EQ(StripRtf("{\\rtf1 a\\bin5 xxxxxb}"), L"ab");
}

TEST(DocTextExtractors, ChildProcessIsBoundedInTimeAndOutput)
{
    using namespace std::chrono_literals;
    // One string serves all the calls, so the exact comparison at the end also shows that output
    // of earlier commands does not pile up in it.
    std::string out;
    EXPECT_EQ(qbextract::RunCapture({"/bin/sleep", "10"}, 200ms, 1024, out), HRESULT_FROM_WIN32(ERROR_TIMEOUT));
    // yes never stops by itself, so reaching the output limit has to end the capture, and this
    // counts as success. Lines of five bytes do not divide 4096 evenly (819 * 5 = 4095), so the
    // cut falls inside a line.
    EXPECT_EQ(qbextract::RunCapture({"/usr/bin/yes", "word"}, 10s, 4096, out), S_OK);
    EXPECT_EQ(out.size(), 4096u);
    EXPECT_EQ(out.substr(0, 10), "word\nword\n");
    // The command starts properly but exits with a non-zero status, which is reported as E_FAIL.
    EXPECT_EQ(qbextract::RunCapture({"/bin/false"}, 10s, 1024, out), E_FAIL);
    EXPECT_EQ(qbextract::RunCapture({"sleep", "1"}, 10s, 1024, out), E_INVALIDARG); // never looked up in PATH
    // Arguments are passed as they are: nothing is read by a shell.
    EXPECT_EQ(qbextract::RunCapture({"/bin/echo", "a;b", "$(id)", "`x`"}, 10s, 1024, out), S_OK);
    EXPECT_EQ(out, "a;b $(id) `x`\n");
}

TEST(DocTextExtractors, AnInstalledReaderReadsInPlaceOfTheProgramsOwn)
{
    ScopedTempDir dir;
    // The installed readers hold asked and answer by reference. Both must therefore outlive every
    // installation, and changing answer alters the next reply without installing the reader again.
    std::wstring asked;
    HRESULT answer = S_OK;
    // Each kind's reader answers `answer` with the words "read elsewhere"; installing it gives
    // back what puts the reader before it in place again.
    const struct {
        const char* name;
        std::string bytes;
        // Calling install sets the reader and returns the function that undoes it. That function
        // keeps the previous reader by value, because the locals of install are gone by the time
        // it runs.
        std::function<std::function<void()>()> install;
        // Makes the extractor that uses the program's own decoder even while a reader is
        // installed.
        std::shared_ptr<CDocTextExtractorI> (*here)();
        const wchar_t* own; // the program's own decoder's words
    } kinds[] = {
        {"report.pdf", fttest::MakePdf("Quarterly lighthouse report"),
         [&] {
             const PdfTextReader previous = SetPdfTextReader([&](const std::wstring& diskPath, std::vector<std::wstring>& pages) {
                 asked = diskPath;
                 // The split tests how pages are joined: "read " and "elsewhere" must meet with
                 // nothing added between them.
                 pages = {L"read ", L"elsewhere"};
                 return answer;
             });
             return std::function<void()>([previous] { SetPdfTextReader(previous); });
         },
         MakePdfTextExtractorHere, L"Quarterly lighthouse report"},
        {"page.html", "<p>a heron</p>",
         [&] {
             const HtmlTextReader previous = SetHtmlTextReader([&](const std::wstring& diskPath, std::wstring& text) {
                 asked = diskPath;
                 text = L"read elsewhere";
                 return answer;
             });
             return std::function<void()>([previous] { SetHtmlTextReader(previous); });
         },
         MakeHtmlTextExtractorHere, L"a heron"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        dir.Write(kind.name, kind.bytes);
        const std::wstring path = dir.WPath(kind.name);
        const std::function<void()> restore = kind.install();
        // The three kinds of answer: success uses the reader's words, S_FALSE falls back and still
        // succeeds, and a failure is passed on without trying the own decoder, so no text comes
        // out.
        const struct {
            HRESULT answer;
            HRESULT result;
            const wchar_t* text;
        } cases[] = {
            {S_OK, S_OK, L"read elsewhere"},
            {S_FALSE, S_OK, kind.own}, // left to the program's own decoder
            {E_ACCESSDENIED, E_ACCESSDENIED, nullptr},
        };
        for (const auto& c : cases) {
            answer = c.answer;
            // Cleared each round, so that the path found in asked below proves the reader was
            // called for this answer too, even when its words were not used.
            asked.clear();
            std::wstring text;
            EXPECT_EQ(c.result, Extract(path, text)) << std::hex << c.answer;
            if (c.text)
                EXPECT_NE(std::wstring::npos, text.find(c.text)) << qbwin::WideToUtf8(text);
            else
                EXPECT_TRUE(text.empty()) << qbwin::WideToUtf8(text);
            EXPECT_EQ(path, asked);
        }
        // The program's own decoder never asks the reader.
        asked.clear();
        CTextChunkSourcePtr source;
        // This has to run before restore(), while the reader is still installed; otherwise an
        // empty asked would prove nothing.
        EXPECT_EQ(S_OK, kind.here()->Open(path, source));
        EXPECT_TRUE(asked.empty());
        // The checks in this loop are EXPECT and not ASSERT, so a failed one still reaches this
        // call and the next test does not meet a reader that refers to dead locals.
        restore();
    }
    // The pages the reader is asked for: those the registry reads as HTML.
    for (const auto& [name, page] : {std::pair{L"a.HTM", true}, {L"b.html", true}, {L"c.pdf", false},
                                     {L"d.txt", false}, {L"html", false}, {L"e.xhtml", false}})
        EXPECT_EQ(page, IsReadAsHtml(name)) << qbwin::WideToUtf8(name);
}
