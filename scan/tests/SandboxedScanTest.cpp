#include "scan/extractor/ExtractorTestRequests.h"
#include "scan/sandbox/ExtractorRequests.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/core/LogFileEntries.h"
#include "testsupport/database/ArchiveTestFiles.h"
#include "testsupport/fulltext/TestDocuments.h"
#include "testsupport/scan/ExtractorTestPaths.h"
#include "testsupport/scan/ScannerFixture.h"
#include "testsupport/scan/TestMediaWriter.h"
#include "testsupport/scan/TestMp3Writer.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include "model/attributes/CVQISAttribute.h"
#include "model/attrinfo/SAttrInfo.h"

#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <FreeImage.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sys/wait.h>

using namespace VQScan::Extractor;

namespace {

constexpr int kGoodFiles = 200;
// Of them, videos; the rest are songs and pictures, half each.
constexpr int kVideos = 4;

// Each poisoned file and the way its decoder goes wrong.
const struct {
    const char* name;
    VQExtractor::ETestRequest poison;
} kPoisoned[] = {
    {"aborts.mp3", VQExtractor::ETestRequest::kAbort},
    {"loops.mp3", VQExtractor::ETestRequest::kLoop},
    {"allocates.png", VQExtractor::ETestRequest::kAllocate},
    {"garbage.png", VQExtractor::ETestRequest::kGarbage},
    {"aborts.jpg", VQExtractor::ETestRequest::kAbort},
};

class SandboxedScanTest : public CScannerFixture {
protected:
    void SetUp() override
    {
        CScannerFixture::SetUp();
        const std::filesystem::path media = drive.Path() / "media";
        std::filesystem::create_directories(media);
        for (int i = 0; i < kVideos; ++i)
            qbtest::WriteTestMedia(media / ("clip" + std::to_string(i) + ".avi"),
                                   {.width = 32 + 16 * i, .height = 24 + 8 * i, .seconds = 3 + i, .fps = 2, .audio = i % 2 == 0});
        for (int i = 0; i < (kGoodFiles - kVideos) / 2; ++i) {
            qbtest::WriteTestMp3(media / ("song" + std::to_string(i) + ".mp3"),
                                 {.frames = 20 + i % 30, .mono = i % 3 == 0, .tag = qbtest::SMp3Spec::ETag::Id3v2Utf8,
                                  .title = L"Song " + std::to_wstring(i), .track = static_cast<unsigned>(i % 40 + 1)});
            FIBITMAP* dib = FreeImage_Allocate(16 + i * 3, 10 + i % 17 * 9, i % 2 ? 24 : 8);
            for (unsigned y = 0; y < FreeImage_GetHeight(dib); ++y) // a gradient, so that scaling shows
                for (unsigned x = 0; x < FreeImage_GetLine(dib); ++x)
                    FreeImage_GetScanLine(dib, static_cast<int>(y))[x] = static_cast<BYTE>(x * (i % 5 + 1) + y);
            const bool png = i % 2 == 0;
            ASSERT_TRUE(FreeImage_Save(png ? FIF_PNG : FIF_JPEG, dib,
                                       (media / ("picture" + std::to_string(i) + (png ? ".png" : ".jpg"))).c_str(), 0));
            FreeImage_Unload(dib);
        }
        for (const auto& poisoned : kPoisoned) {
            std::ofstream out(media / poisoned.name, std::ios::binary);
            out << VQExtractor::kPoisonMarker << static_cast<char>(poisoned.poison) << std::string(4000, '\x55');
        }
    }
    void TearDown() override
    {
        SetExtractorPool(nullptr);
        CScannerFixture::TearDown();
    }

    // Every attribute of every item in the scanned folder, and with the preview module loaded
    // the bytes of its previews, by the item's name.
    std::map<std::wstring, std::wstring> ScanAndDump()
    {
        std::shared_ptr<VQISPreview::CCatModuleI> previews;
        CVQCatModulePtr module;
        if (catalog->GetModule(GUID_CM_ISPreview, &module))
            previews = std::dynamic_pointer_cast<VQISPreview::CCatModuleI>(module);
        std::uint64_t entry = 0;
        EXPECT_EQ(S_OK, Scan({At("media")}, entry));
        const CVQISPtr folder = Walk(Item(entry), {L"media"});
        std::map<std::wstring, std::wstring> dump;
        if (!folder)
            return dump;
        for (const std::wstring& name : ChildNames(folder)) {
            const CVQISPtr item = Child(folder, name);
            std::vector<SAttrInfo> infos;
            item->EnumAttrInfo(infos);
            std::wstring text;
            for (const SAttrInfo& info : infos) {
                if (std::wstring_view(info.pszKey) == L"SDAScanDate") // the time of each scan
                    continue;
                CVQISAttributePtr attr;
                if (!item->GetAttribute(info.pszKey, attr) || !attr || attr->IsNull())
                    continue;
                text += std::wstring(info.pszKey) + L"=";
                for (std::uint32_t i = 0; i < attr->GetDataSize(); ++i)
                    text += L"0123456789abcdef"[attr->GetData()[i] >> 4], text += L"0123456789abcdef"[attr->GetData()[i] & 15];
                text += L";";
            }
            VQISPreview::CISPreviewDataVector stored;
            if (previews && previews->GetPreviews(item->GetID(), stored) == S_OK) {
                for (const auto& preview : stored) {
                    CVQFilePtr data;
                    LONGLONG size = 0;
                    EXPECT_EQ(S_OK, preview->GetData(data));
                    EXPECT_EQ(S_OK, data->GetSize(size));
                    EXPECT_EQ(S_OK, data->Seek(0, 0));
                    std::string bytes(static_cast<std::size_t>(size), '\0');
                    DWORD read = 0;
                    EXPECT_EQ(S_OK, data->Read(bytes.data(), static_cast<DWORD>(size), &read));
                    EXPECT_EQ(size, static_cast<LONGLONG>(read));
                    text += L"Preview" + std::to_wstring(preview->GetType()) + L"=" + std::to_wstring(std::hash<std::string>()(bytes)) + L";";
                    ++previewCount;
                }
            }
            dump[name] = text;
        }
        return dump;
    }

    // Scans the media in the program, then through the test extractor, and compares.
    void ExpectPoisonedFilesCostOneFileEach()
    {
        SetExtractorPool(std::make_shared<CExtractorPool>(SPoolOptions{})); // decoding in this process
        const std::map<std::wstring, std::wstring> here = ScanAndDump();
        answers->asked.clear();
        const int previewsHere = previewCount;
        previewCount = 0;

        auto pool = std::make_shared<CExtractorPool>(
            SPoolOptions{.program = kTestExtractor, .size = 2, .wallTime = std::chrono::milliseconds(5000)});
        SetExtractorPool(pool);
        const std::map<std::wstring, std::wstring> outside = ScanAndDump();
        EXPECT_EQ(previewsHere, previewCount);

        ASSERT_EQ(static_cast<std::size_t>(kGoodFiles) + std::size(kPoisoned), outside.size());
        ASSERT_EQ(here.size(), outside.size());
        for (const auto& [name, attributes] : here) {
            const bool poisoned = std::any_of(std::begin(kPoisoned), std::end(kPoisoned),
                                              [&](const auto& p) { return qbwin::Utf8ToWide(p.name) == name; });
            ASSERT_TRUE(outside.count(name)) << qbwin::WideToUtf8(name);
            if (!poisoned) {
                EXPECT_EQ(attributes, outside.at(name)) << qbwin::WideToUtf8(name);
                continue;
            }
            // A poisoned file keeps what was read before its decoder (name, dates, size, listed
            // first); in the program, its decoder did not crash and may have added values.
            EXPECT_TRUE(attributes.starts_with(outside.at(name))) << qbwin::WideToUtf8(name);
            EXPECT_NE(std::wstring::npos, outside.at(name).find(L"FileSize=")) << qbwin::WideToUtf8(name);
            EXPECT_EQ(std::wstring::npos, outside.at(name).find(L"Preview")) << qbwin::WideToUtf8(name);
        }
        // One question per poisoned file, each about the stopped reader; the scan went on.
        EXPECT_EQ(std::size(kPoisoned), static_cast<std::size_t>(std::count(answers->asked.begin(), answers->asked.end(),
                                                                             VQ_E_EXTRACTOR_STOPPED)));
        EXPECT_EQ(std::size(kPoisoned), answers->asked.size());
        EXPECT_GE(pool->GetStartedCount(), std::size(kPoisoned) + 1);
        // The files were read ahead: both extractors decoded at once.
        EXPECT_EQ(2u, pool->GetMostAtOnce());
        EXPECT_EQ(S_OK, catalog->Save());
        const std::vector<pid_t> running = pool->GetProcessIds();
        EXPECT_FALSE(running.empty());
        pool.reset();
        SetExtractorPool(nullptr);
        for (pid_t pid : running) {
            errno = 0;
            EXPECT_EQ(-1, ::waitpid(pid, nullptr, WNOHANG)) << pid;
        }
    }

    // The scan log of a scan of the folder with the test extractor, extractors of them at once.
    std::vector<VQScan::SScanErrorDisplay> LogOfScan(const char* folder, unsigned extractors)
    {
        answers->logged.clear();
        SetExtractorPool(std::make_shared<CExtractorPool>(
            SPoolOptions{.program = kTestExtractor, .size = extractors, .wallTime = std::chrono::milliseconds(5000)}));
        std::uint64_t entry = 0;
        EXPECT_EQ(S_OK, Scan({At(folder)}, entry));
        return answers->logged;
    }

    int previewCount = 0;
};

} // namespace

TEST_F(SandboxedScanTest, PoisonedFilesCostOneFileEachAndTheGoodOnesReadAsInTheProgram)
{
    ExpectPoisonedFilesCostOneFileEach(); // picture sizes from their headers
    EXPECT_EQ(0, previewCount);
}

TEST_F(SandboxedScanTest, PicturePreviewsMadeOutsideAreThoseOfTheProgram)
{
    ASSERT_EQ(S_OK, catalog->LoadModule(GUID_CM_ISPreview)); // the pictures are decoded for their previews
    ExpectPoisonedFilesCostOneFileEach();
    EXPECT_EQ((kGoodFiles - kVideos) / 2 + kVideos, previewCount); // pictures and videos
}

class CancelledSandboxedScanTest : public SandboxedScanTest, public ::testing::WithParamInterface<unsigned> {};

// One extractor, and two: the file is then read ahead, and the scan waits for the worker.
INSTANTIATE_TEST_SUITE_P(Extractors, CancelledSandboxedScanTest, ::testing::Values(1u, 2u));

TEST_P(CancelledSandboxedScanTest, ACancelledScanEndsTheExtractorsWorkAtOnce)
{
    const std::filesystem::path stuck = drive.Path() / "stuck";
    std::filesystem::create_directories(stuck);
    {
        std::ofstream out(stuck / "loops.mp3", std::ios::binary);
        out << VQExtractor::kPoisonMarker << static_cast<char>(VQExtractor::ETestRequest::kLoop) << std::string(4000, 'x');
    }
    // A wall time far past what the test waits: only the cancel can end the decoder's loop.
    auto pool = std::make_shared<CExtractorPool>(
        SPoolOptions{.program = kTestExtractor, .size = GetParam(), .wallTime = std::chrono::milliseconds(120000)});
    SetExtractorPool(pool);
    // The scan asks a few times before the file reaches its reader; the pool asks every few
    // milliseconds while the extractor works.
    breaker->limit = 200;
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t entry = 0;
    EXPECT_EQ(E_ABORT, Scan({At("stuck")}, entry));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    EXPECT_GT(breaker->polls, 20); // the cancel came while the extractor was at work
    EXPECT_EQ(0u, entry);
    // The user who cancelled is not asked about the reader the cancel stopped.
    EXPECT_TRUE(answers->asked.empty());
    // The extractor at work was killed and reaped.
    EXPECT_EQ(1u, pool->GetStartedCount());
    EXPECT_TRUE(pool->GetProcessIds().empty());
}

TEST_F(SandboxedScanTest, EveryReaderSaysTheSameOfAFileItsExtractorStoppedOn)
{
    // A picture (its preview), a song (its driver), a PDF and a page (their text) and a video
    // (its driver and its frame sheet), each stopping the extractor that reads it: by a crash,
    // and by a reader whose allocation fails at the extractor's memory limit.
    const struct {
        const char* prefix;
        VQExtractor::ETestRequest poison;
    } ways[] = {
        {"crashes-", VQExtractor::ETestRequest::kAbort},
        {"out-of-memory-", VQExtractor::ETestRequest::kOutOfMemory},
    };
    const std::filesystem::path stopped = drive.Path() / "stopped";
    std::filesystem::create_directories(stopped);
    std::set<std::wstring> poisoned;
    for (const auto& way : ways) {
        for (const char* name : {"picture.png", "song.mp3", "paper.pdf", "page.html", "clip.avi"}) {
            const std::string file = std::string(way.prefix) + name;
            std::ofstream out(stopped / file, std::ios::binary);
            out << VQExtractor::kPoisonMarker << static_cast<char>(way.poison) << std::string(4000, 'x');
            poisoned.insert(qbwin::Utf8ToWide(file));
        }
    }
    ASSERT_EQ(S_OK, catalog->LoadModule(GUID_CM_ISPreview));
    ASSERT_EQ(S_OK, catalog->LoadModule(GUID_CM_ISFTIndex));
    for (const unsigned extractors : {1u, 2u}) {
        SCOPED_TRACE(extractors);
        answers->asked.clear();
        const std::vector<VQScan::SScanErrorDisplay> logged = LogOfScan("stopped", extractors);
        std::set<std::wstring> files;
        for (const VQScan::SScanErrorDisplay& line : logged) {
            files.insert(std::filesystem::path(qbwin::WideToUtf8(line.itemPath)).filename().wstring());
            EXPECT_EQ(line.message, L"The reader stopped on the file \"" + line.itemPath + L"\".");
            EXPECT_EQ(line.hr, VQ_E_EXTRACTOR_STOPPED);
        }
        EXPECT_EQ(files, poisoned);
    }
}

TEST_F(SandboxedScanTest, PagesReadByTheExtractorsGiveTheWordsOfTheProgram)
{
    // Pages of every form the reader meets, more of them than the read-ahead runs at once.
    const std::filesystem::path pages = drive.Path() / "pages";
    std::filesystem::create_directories(pages);
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"plain", "<html><body><p>a heron</p><p>wading word%</p></body></html>"},
        {"entities", "<p>caf&eacute; &amp; word%&nbsp;plover</p>"},
        {"skipped", "<html><head><style>p { scriptword: 1 }</style><script>var s = 'scriptword';</script></head>"
                    "<body><p>word% dunlin</p></body></html>"},
        {"charset", "<meta charset=\"windows-1251\"><p>\xCC\xEE\xF1\xEA\xE2\xE0 word%</p>"},
        {"broken", "<html><p>unclosed <b>word% <i>curlew </table></div>&bogus; <a href='x>tail"},
    };
    std::vector<std::wstring> words = {L"heron", L"plover", L"dunlin", L"curlew", L"scriptword",
                                       L"\u043c\u043e\u0441\u043a\u0432\u0430"};
    for (int i = 0; i < 40; ++i) {
        const auto& [form, page] = forms[static_cast<std::size_t>(i) % forms.size()];
        std::string bytes = page;
        const std::string word = std::string("mark") + static_cast<char>('a' + i % 26) + static_cast<char>('a' + i / 26);
        bytes.replace(bytes.find("word%"), 5, word);
        std::ofstream(pages / (form + std::to_string(i) + (i % 2 ? ".html" : ".htm")), std::ios::binary) << bytes;
        words.push_back(qbwin::Utf8ToWide(word));
    }
    ASSERT_EQ(S_OK, catalog->LoadModule(GUID_CM_ISFTIndex));
    // The names of the pages of one scan that each word finds.
    const auto scan = [&] {
        std::uint64_t entry = 0;
        EXPECT_EQ(S_OK, Scan({At("pages")}, entry));
        EXPECT_EQ(S_OK, catalog->Save());
        const CVQISPtr folder = Walk(Item(entry), {L"pages"});
        std::map<std::uint64_t, std::wstring> names;
        for (const std::wstring& name : ChildNames(folder))
            names[Child(folder, name)->GetID()] = name;
        std::map<std::wstring, std::set<std::wstring>> found;
        for (const std::wstring& word : words) {
            std::set<std::uint64_t> ids;
            EXPECT_EQ(S_OK, CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(word, L"IS_DOCUMENT_BODY"), nullptr, ids));
            for (const std::uint64_t id : ids)
                if (names.count(id))
                    found[word].insert(names[id]);
        }
        return found;
    };
    SetExtractorPool(std::make_shared<CExtractorPool>(SPoolOptions{})); // parsed in this process
    const auto here = scan();
    auto pool = std::make_shared<CExtractorPool>(
        SPoolOptions{.program = kExtractor, .size = 2, .wallTime = std::chrono::milliseconds(5000)});
    SetExtractorPool(pool);
    const auto outside = scan();
    EXPECT_EQ(here, outside);
    const auto pagesWith = [&](const std::wstring& word) { return here.count(word) ? here.at(word).size() : 0u; };
    EXPECT_EQ(8u, pagesWith(L"heron"));
    EXPECT_EQ(8u, pagesWith(L"curlew"));
    EXPECT_EQ(8u, pagesWith(L"dunlin"));
    EXPECT_EQ(0u, pagesWith(L"scriptword"));
    EXPECT_EQ(1u, pagesWith(L"markra")); // the page of one scan
    EXPECT_EQ(8u, pagesWith(L"\u043c\u043e\u0441\u043a\u0432\u0430"));
    // The pages were read ahead: both extractors parsed at once.
    EXPECT_EQ(2u, pool->GetMostAtOnce());
    EXPECT_TRUE(answers->logged.empty());
}

TEST_F(SandboxedScanTest, AReadersFailureReachesTheScanLogInItsOwnWords)
{
    // A video (its driver and its frame sheet), a song and a picture, each read by an
    // extractor that fails as a reader whose library cannot be loaded does.
    const std::filesystem::path unloaded = drive.Path() / "unloaded";
    std::filesystem::create_directories(unloaded);
    for (const char* name : {"clip.avi", "song.mp3", "picture.png"}) {
        std::ofstream out(unloaded / name, std::ios::binary);
        out << VQExtractor::kPoisonMarker << static_cast<char>(VQExtractor::ETestRequest::kLibraryMissing)
            << std::string(4000, 'x');
    }
    // And a video that FFmpeg cannot open: its words name the file as the user knows it.
    {
        std::ofstream out(unloaded / "broken.avi", std::ios::binary);
        out << std::string(4000, 'x');
    }
    ASSERT_EQ(S_OK, catalog->LoadModule(GUID_CM_ISPreview));
    const std::wstring words = L"Media files cannot be read: the library " +
                               qbwin::Utf8ToWide(VQExtractor::kMissingLibrary) + L" is missing or cannot be loaded.";
    const std::wstring mediaRead = L"The media content of the file could not be read. ";
    for (const unsigned extractors : {1u, 2u}) {
        SCOPED_TRACE(extractors);
        const std::vector<VQScan::SScanErrorDisplay> logged = LogOfScan("unloaded", extractors);
        std::set<std::wstring> files;
        for (const VQScan::SScanErrorDisplay& line : logged) {
            const std::wstring file = std::filesystem::path(qbwin::WideToUtf8(line.itemPath)).filename().wstring();
            SCOPED_TRACE(qbwin::WideToUtf8(file + L": " + line.message));
            files.insert(file);
            if (file == L"broken.avi") {
                EXPECT_EQ(line.message.rfind(mediaRead, 0), 0u);
                EXPECT_NE(line.message.find(line.itemPath), std::wstring::npos);
                EXPECT_EQ(line.message.find(L"/proc/self/fd/"), std::wstring::npos);
                continue;
            }
            // The audio and video readers say it in their one text and answer its code; the
            // picture reader says it alone.
            if (file != L"picture.png") {
                EXPECT_EQ(line.hr, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
            }
            EXPECT_EQ(line.message.rfind(file == L"picture.png" ? words : mediaRead + words, 0), 0u);
        }
        EXPECT_EQ(files, (std::set<std::wstring>{L"clip.avi", L"song.mp3", L"picture.png", L"broken.avi"}));
    }
}

TEST_F(SandboxedScanTest, DocumentsInCompressedFilesReadAheadGiveTheWordsOfTheProgram)
{
    // Documents alone in single compressed files, more of them than the read-ahead runs at
    // once, beside plain ones and a file whose member no document reader takes.
    using qbtest::CompressStream;
    using qbtest::ECompression;
    const std::filesystem::path packed = drive.Path() / "packed";
    std::filesystem::create_directories(packed / "inner");
    std::vector<std::wstring> words;
    const ECompression compressions[] = {ECompression::Gzip, ECompression::Xz, ECompression::Bzip2};
    for (int i = 0; i < 24; ++i) {
        const std::string word = std::string("mark") + static_cast<char>('a' + i % 26) + static_cast<char>('a' + i / 26);
        words.push_back(qbwin::Utf8ToWide(word));
        const std::string name = (i % 5 == 4 ? "inner/" : "") + std::string("doc") + std::to_string(i);
        const std::string suffix = i % 3 == 0 ? ".gz" : i % 3 == 1 ? ".xz" : ".bz2";
        if (i % 2 == 0)
            std::ofstream(packed / (name + ".pdf" + suffix), std::ios::binary)
                << CompressStream(compressions[i % 3], fttest::MakePdf("Tern report " + word));
        else
            std::ofstream(packed / (name + (i % 4 == 1 ? ".html" : ".htm") + suffix), std::ios::binary)
                << CompressStream(compressions[i % 3], "<html><body><p>sanderling " + word + "</p></body></html>");
    }
    std::ofstream(packed / "plain.pdf", std::ios::binary) << fttest::MakePdf("Tern report plainword");
    std::ofstream(packed / "notes.txt.gz", std::ios::binary) << CompressStream(ECompression::Gzip, "knotword");
    words.insert(words.end(), {L"tern", L"sanderling", L"plainword", L"knotword"});
    ASSERT_EQ(S_OK, catalog->LoadModule(GUID_CM_ISFTIndex));
    // How many items of one scan each word finds.
    const auto scan = [&] {
        std::uint64_t entry = 0;
        EXPECT_EQ(S_OK, Scan({At("packed")}, entry));
        EXPECT_EQ(S_OK, catalog->Save());
        std::map<std::wstring, std::size_t> found;
        for (const std::wstring& word : words) {
            std::set<std::uint64_t> ids;
            EXPECT_EQ(S_OK, CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(word, L"IS_DOCUMENT_BODY"), nullptr, ids));
            found[word] = ids.size();
        }
        return found;
    };
    SetExtractorPool(std::make_shared<CExtractorPool>(SPoolOptions{})); // read in this process
    const auto here = scan();
    SetExtractorPool(std::make_shared<CExtractorPool>(
        SPoolOptions{.program = kExtractor, .size = 2, .wallTime = std::chrono::milliseconds(5000)}));
    // The index holds both scans: the second found again what the first found.
    auto outside = scan();
    for (auto& [word, count] : outside)
        count -= here.count(word) ? here.at(word) : 0;
    EXPECT_EQ(here, outside);
    EXPECT_EQ(1u, here.at(L"markaa"));
    EXPECT_EQ(1u, here.at(L"markxa"));
    EXPECT_EQ(13u, here.at(L"tern"));
    EXPECT_EQ(12u, here.at(L"sanderling"));
    EXPECT_EQ(1u, here.at(L"knotword"));
    EXPECT_TRUE(answers->logged.empty());
}

TEST_F(SandboxedScanTest, AMemberThatStopsItsExtractorIsLoggedAsWithoutReadAhead)
{
    const std::filesystem::path stopped = drive.Path() / "stopped";
    std::filesystem::create_directories(stopped);
    std::string poisoned = VQExtractor::kPoisonMarker;
    poisoned += static_cast<char>(VQExtractor::ETestRequest::kAbort);
    poisoned += std::string(4000, 'x');
    for (const char* name : {"crashes.pdf.gz", "crashes.html.gz"})
        std::ofstream(stopped / name, std::ios::binary) << qbtest::CompressStream(qbtest::ECompression::Gzip, poisoned);
    ASSERT_EQ(S_OK, catalog->LoadModule(GUID_CM_ISFTIndex));
    // One extractor reads each member when the scan reaches it, two read it ahead: the line
    // of the log is the same, naming the copy the reader was handed.
    for (const unsigned extractors : {1u, 2u}) {
        SCOPED_TRACE(extractors);
        const std::vector<VQScan::SScanErrorDisplay> logged = LogOfScan("stopped", extractors);
        std::set<std::wstring> members;
        for (const VQScan::SScanErrorDisplay& line : logged) {
            SCOPED_TRACE(qbwin::WideToUtf8(line.itemPath + L": " + line.message));
            EXPECT_EQ(line.hr, VQ_E_EXTRACTOR_STOPPED);
            const std::wstring member = line.itemPath.substr(line.itemPath.rfind(L'\\') + 1);
            members.insert(member);
            const std::wstring prefix = L"The reader stopped on the file \"";
            const std::wstring suffix = L"/" + member + L"\".";
            ASSERT_EQ(line.message.rfind(prefix, 0), 0u);
            ASSERT_GT(line.message.size(), prefix.size() + suffix.size());
            EXPECT_EQ(line.message.substr(line.message.size() - suffix.size()), suffix);
            EXPECT_EQ(line.message.find(L'\\'), std::wstring::npos);
        }
        EXPECT_EQ(members, (std::set<std::wstring>{L"crashes.pdf", L"crashes.html"}));
    }
}

TEST_F(SandboxedScanTest, DocumentsInArchivesReadAheadGiveTheWordsAndTheLogOfTheScansOwnReading)
{
    // Pages and a PDF in the folders of a compressed tar and of a zip, a page that stops its
    // extractor, and a member no extractor reads.
    std::string crash = VQExtractor::kPoisonMarker;
    crash += static_cast<char>(VQExtractor::ETestRequest::kAbort);
    crash += std::string(4000, 'x');
    const std::filesystem::path archived = drive.Path() / "archived";
    std::filesystem::create_directories(archived);
    std::vector<qbtest::SArchiveMember> site = {
        {"site/crash.html", crash},
        {"docs/report.pdf", fttest::MakePdf("Tern report pdfword")},
        {"notes.txt", "knotword"},
    };
    std::vector<std::wstring> words = {L"tern", L"pdfword", L"knotword", L"sanderling", L"dunlin"};
    for (int i = 0; i < 12; ++i) {
        const std::string word = std::string("mark") + static_cast<char>('a' + i);
        words.push_back(qbwin::Utf8ToWide(word));
        site.push_back({std::string(i % 3 == 0 ? "site/" : "site/sub/deeper/") + "page" + std::to_string(i) +
                            (i % 2 ? ".html" : ".htm"),
                        "<html><body><p>sanderling " + word + "</p></body></html>"});
    }
    std::ofstream(archived / "site.tar.gz", std::ios::binary) << qbtest::BuildArchive(qbtest::EArchiveFormat::TarGz, site);
    std::ofstream(archived / "pages.zip", std::ios::binary) << qbtest::BuildArchive(
        qbtest::EArchiveFormat::Zip, {{"page.html", "<p>dunlin</p>"}, {"in/report.pdf", fttest::MakePdf("Tern zipword")}});
    words.push_back(L"zipword");
    ASSERT_EQ(S_OK, catalog->LoadModule(GUID_CM_ISFTIndex));
    const ScopedTempDir logs;
    // One extractor reads each member when the scan reaches it, two read them ahead: the same
    // words are found (the index holds every scan: each finds them once more), the same
    // line is logged, and the extractor stopped once, on the member read ahead.
    std::map<std::wstring, std::size_t> before;
    std::map<unsigned, std::map<std::wstring, std::size_t>> found;
    std::map<unsigned, std::vector<std::string>> stoppedLines;
    for (const unsigned extractors : {1u, 2u}) {
        SCOPED_TRACE(extractors);
        CRKLog::Instance().Open(L"app" + std::to_wstring(extractors) + L".log", logs.WPath());
        const std::vector<VQScan::SScanErrorDisplay> logged = LogOfScan("archived", extractors);
        CRKLog::Instance().Close();
        EXPECT_EQ(S_OK, catalog->Save());
        ASSERT_EQ(1u, logged.size());
        EXPECT_EQ(logged[0].hr, VQ_E_EXTRACTOR_STOPPED);
        EXPECT_TRUE(logged[0].itemPath.ends_with(L"site.tar.gz\\site\\crash.html")) << qbwin::WideToUtf8(logged[0].itemPath);
        const std::wstring prefix = L"The reader stopped on the file \"";
        EXPECT_EQ(logged[0].message.rfind(prefix, 0), 0u);
        EXPECT_TRUE(logged[0].message.ends_with(L"/crash.html\".")) << qbwin::WideToUtf8(logged[0].message);
        for (const std::wstring& word : words) {
            std::set<std::uint64_t> ids;
            EXPECT_EQ(S_OK, CVQSearchEngine::Instance().SearchAll(fttest::TextQuery(word, L"IS_DOCUMENT_BODY"), nullptr, ids));
            found[extractors][word] = ids.size() - before[word];
            before[word] = ids.size();
        }
        for (const std::string& line : qbtest::ReadLogEntries(logs.Path() / ("app" + std::to_string(extractors) + ".log")))
            if (line.find("The reader stopped on") != std::string::npos)
                stoppedLines[extractors].push_back(line);
    }
    EXPECT_EQ(found[1], found[2]);
    EXPECT_EQ(12u, found[1][L"sanderling"]);
    EXPECT_EQ(1u, found[1][L"markl"]);
    EXPECT_EQ(2u, found[1][L"tern"]);
    EXPECT_EQ(1u, found[1][L"dunlin"]);
    EXPECT_EQ(1u, found[1][L"knotword"]); // read in the program
    ASSERT_EQ(1u, stoppedLines[1].size());
    ASSERT_EQ(1u, stoppedLines[2].size());
    // The scan's thread names the copy it handed the extractor; read ahead, the member was run
    // under its own name and not again.
    EXPECT_EQ(std::string::npos, stoppedLines[1][0].find("site.tar.gz\\site\\crash.html"));
    EXPECT_NE(std::string::npos, stoppedLines[2][0].find("site.tar.gz\\site\\crash.html")) << stoppedLines[2][0];
}
