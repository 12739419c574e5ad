// Whole archives from bytes: 7z and single compressed streams (libarchive) and compiled help
// files (chmlib), opened as the archive storage, listed folder by folder and every small item
// read. A damaged archive either fails to open or gives items that read back whole or fail; an
// item never reads back with a length other than the one its listing gives. The same bytes are
// also unpacked as the scan's read-ahead unpacks a single compressed file: never more than its
// cap, and only a success, a refusal or a data error as the answer.

#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CArchiveReaderI.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"
#include "testsupport/database/CChmWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxElements = 256;
constexpr LONGLONG kMaxRead = 1 << 20;

void Walk(CVQStorageI& storage, int depth, std::size_t& seen)
{
    SElementInfoExList list;
    storage.GetElementsInfo(VQSTG_INFO_SIZE, list);
    for (const auto& e : list) {
        if (++seen > kMaxElements)
            return;
        QB_FUZZ_CHECK(!e.name.empty());
        QB_FUZZ_CHECK(e.name.find(L'\\') == std::wstring::npos);
        if (e.kind == VQSTG_ELEM_STORAGE) {
            std::shared_ptr<CVQStorageI> sub;
            if (depth < kMaxDepth && storage.CreateStorage(e.name, VQSTG_OPEN_EXISTING, sub) == S_OK && sub)
                Walk(*sub, depth + 1, seen);
            continue;
        }
        if (e.size < 0 || e.size > kMaxRead)
            continue;
        std::shared_ptr<CVQFileI> file;
        if (storage.CreateFile(e.name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file) != S_OK || !file)
            continue;
        LONGLONG total = 0;
        char buffer[4096];
        DWORD n = 0;
        HRESULT hr = S_OK;
        while (SUCCEEDED(hr = file->Read(buffer, sizeof(buffer), &n)) && n && total <= e.size)
            total += n;
        // Reading past the end answers ERROR_HANDLE_EOF; any other failure is a damaged item.
        if (SUCCEEDED(hr) || hr == HRESULT_FROM_WIN32(ERROR_HANDLE_EOF))
            QB_FUZZ_CHECK(total == e.size);
    }
}

// A 7z archive written by libarchive: a folder, a text file, an empty file.
std::string SevenZip(const char* compression)
{
    std::string bytes;
    archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_set_format_option(a, "7zip", "compression", compression);
    archive_write_open(
        a, &bytes, nullptr,
        [](archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
            static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), length);
            return static_cast<la_ssize_t>(length);
        },
        nullptr);
    const struct {
        const char* path;
        std::string content;
        bool dir;
    } members[] = {{"docs", "", true},
                   {"docs/read me.txt", "Discs of the summer: 12, 13 and the spare one.\n", false},
                   {"empty.dat", "", false},
                   {"music/track01.mp3", std::string(700, 'A'), false}};
    for (const auto& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.path);
        archive_entry_set_filetype(e, m.dir ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(e, m.dir ? 0755 : 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(m.content.size()));
        archive_entry_set_mtime(e, 1262304000, 0);
        archive_write_header(a, e);
        if (!m.content.empty())
            archive_write_data(a, m.content.data(), m.content.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    return bytes;
}

// A single compressed stream (what a ".gz" file holds): an archive of one member.
std::string GzipStream()
{
    std::string bytes;
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_raw(a);
    archive_write_set_bytes_in_last_block(a, 1);
    archive_write_open(
        a, &bytes, nullptr,
        [](archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
            static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), length);
            return static_cast<la_ssize_t>(length);
        },
        nullptr);
    const std::string content = "Notes of the summer: discs 12, 13 and the spare one.\n";
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, "data");
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_size(e, static_cast<la_int64_t>(content.size()));
    archive_write_header(a, e);
    archive_write_data(a, content.data(), content.size());
    archive_entry_free(e);
    archive_write_close(a);
    archive_write_free(a);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static qbfuzz::CMemoryFile file;
    file.Set(data, size);
    {
        constexpr std::uint64_t kCap = 1 << 20;
        const int in = ::open(qbwin::WideToUtf8(file.Path()).c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        QB_FUZZ_CHECK(in >= 0 && out >= 0);
        std::uint64_t written = 0;
        const HRESULT hr = ExtractCompressedStream(in, out, kCap, {}, written);
        QB_FUZZ_CHECK(hr == S_OK || hr == E_FAIL || hr == VQ_E_ARC_DATA_ERROR);
        QB_FUZZ_CHECK(written <= kCap);
        ::close(in);
        ::close(out);
    }
    S7ZStorageOptions options;
    options.memoryCap = 1 << 20;
    std::shared_ptr<CVQStorageI> root;
    if (C7ZStorageImpl::OpenRootStorage(file.Path(), std::make_shared<CRKGetPasswordNoUIImpl>(), root, options) !=
            S_OK ||
        !root)
        return 0;
    std::size_t seen = 0;
    Walk(*root, 0, seen);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("store.7z", SevenZip("store"));
    sink.Add("lzma2.7z", SevenZip("lzma2"));
    sink.Add("deflate.7z", SevenZip("deflate"));
    sink.Add("notes.gz", GzipStream());
    qbtest::CChmWriter chm;
    chm.Add("/", "");
    chm.Add("/#SYSTEM", std::string("\x03\x00\x00\x00", 4));
    chm.Add("/index.html", "<html><body>Start page</body></html>");
    chm.Add("/img/", "");
    chm.Add("/img/logo.png", std::string(3000, '\x89'));
    chm.Add("/README", "upper");
    sink.Add("help.chm", chm.Build());
}
