/*
 * Exercises the read-only archive storage from outside: each test builds an archive in a temporary
 * folder, opens it and compares what the storage lists, reads, binds to disk or refuses with the
 * members put in. Archives come from libarchive's writer, from a shared builder for several
 * formats, or from the 7zz program where encryption is needed. The helpers in the unnamed
 * namespace pass data along: Write7z makes the file, Open gives the root storage, Sub steps into a
 * folder, and Listing and ReadAll turn results into values that compare directly. No archive is
 * shared between tests, so each can damage or lock its own.
 */
#include "core/files/CVQFileMemImpl.h"
#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/database/ArchiveTestFiles.h"

#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// For a folder, dir is true and content is ignored: Write7z declares size 0 for it and writes no
// data. The default lets a plain file be given as just a path and its content.
struct SMember {
    std::string path;
    std::string content;
    bool dir = false;
};

// Writes a 7z archive with libarchive's writer; store keeps the data uncompressed.
void Write7z(const fs::path& file, const std::vector<SMember>& members, bool store = false)
{
    // The function returns void because the ASSERT macros leave it with a plain return. Members
    // are written in the order given, which lets a test place a folder's record after a member
    // inside it.
    archive* a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_7zip(a), ARCHIVE_OK);
    // The option must be set before the archive is opened for writing. With "store" the content
    // bytes stand unchanged in the file, so a test can find them there with a plain search.
    if (store)
        archive_write_set_format_option(a, "7zip", "compression", "store");
    ASSERT_EQ(archive_write_open_filename(a, file.c_str()), ARCHIVE_OK);
    for (const auto& m : members) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, m.path.c_str());
        archive_entry_set_filetype(e, m.dir ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(e, m.dir ? 0755 : 0644);
        // The size goes into the header before the data, so it must already be the full content
        // length.
        archive_entry_set_size(e, m.dir ? 0 : static_cast<la_int64_t>(m.content.size()));
        archive_entry_set_mtime(e, 1262304000, 0); // 2010-01-01
        archive_write_header(a, e);
        if (!m.dir)
            archive_write_data(a, m.content.data(), m.content.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

std::string ReadAll(CVQFileI& f)
{
    // Reads from the current position, not from the start. A failed read ends the loop just like
    // the end of the file, so an error shows up as text shorter than the caller expects.
    std::string out;
    char buf[4096];
    for (;;) {
        DWORD n = 0;
        if (FAILED(f.Read(buf, sizeof(buf), &n)) || n == 0)
            break;
        out.append(buf, n);
    }
    return out;
}

std::string ReadDisk(const std::wstring& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
    // string, which then fails the comparison with the expected content.
    std::ifstream in(qbwin::WideToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::shared_ptr<CVQStorageI> Open(const fs::path& file, CRKGetPasswordPtr passwords = nullptr,
                                  const S7ZStorageOptions& options = S7ZStorageOptions())
{
    // Without a provider the no-UI one is used, so no test waits for a person to type. A function
    // that returns a value can't use ASSERT, so a failed opening is only recorded here; callers
    // check the returned pointer before they go on with it.
    std::shared_ptr<CVQStorageI> stg;
    const HRESULT hr = C7ZStorageImpl::OpenRootStorage(qbwin::Utf8ToWide(file.string()),
                                                       passwords ? passwords : std::make_shared<CRKGetPasswordNoUIImpl>(),
                                                       stg, options);
    EXPECT_EQ(hr, S_OK);
    return stg;
}

std::map<std::wstring, LONG> Listing(CVQStorageI& stg)
{
    // The map sorts by name, so the archive's own order doesn't matter to the comparison. Its keys
    // are case-sensitive: README and Readme stay two entries. The value is the element's kind, 0
    // for a folder and 1 for a file.
    SElementInfoExList list;
    stg.GetElementsInfo(VQSTG_INFO_SIZE | VQSTG_INFO_LAST_WRITE_TIME, list);
    std::map<std::wstring, LONG> out;
    for (const auto& e : list)
        out[e.name] = e.kind;
    return out;
}

std::shared_ptr<CVQStorageI> Sub(CVQStorageI& stg, const std::wstring& name)
{
    // Only existing folders are opened. On failure the expectation names the folder and the
    // pointer comes back null, so callers that could meet this test it first.
    std::shared_ptr<CVQStorageI> sub;
    EXPECT_EQ(stg.CreateStorage(name, VQSTG_OPEN_EXISTING, sub), S_OK) << qbwin::WideToUtf8(name);
    return sub;
}

// A provider that hands out one password and counts what it is asked.
class CPasswordDouble : public CRKGetPasswordI {
public:
    explicit CPasswordDouble(std::wstring password) : m_password(std::move(password)) {}
    HRESULT GetPassword(const std::wstring& key, std::wstring& password) override
    {
        // Succeeds even when the password it holds is the wrong one, so a refusal must come from
        // the archive code having tried it. The counter and the last key show how often and for
        // what it was asked.
        ++asked;
        lastKey = key;
        password = m_password;
        return S_OK;
    }
    void RememberPassword(const std::wstring&) override { ++remembered; }
    int asked = 0;
    int remembered = 0;
    std::wstring lastKey;

private:
    std::wstring m_password;
};

bool Run7zz(const std::string& args)
{
    // The command goes through the shell, so 7zz must be on the search path, and args must already
    // be in the form the shell expects. Its output is dropped; only exit status 0 counts as
    // success.
    return std::system(("7zz " + args + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace

// Folder "a" has no record of its own and exists only because "a/b/c.txt" names it, while "docs"
// has one. The two must be listed alike but differ in their times. README and Readme check that a
// lookup which ignores case still keeps both apart.
TEST(C7ZStorageImpl, TreeWithImpliedFoldersAndCaseDistinctNames)
{
    ScopedTempDir dir;
    const auto file = dir.Path() / "fixture.7z";
    Write7z(file, {{"a/b/c.txt", "deep"},
                   {"docs/readme.txt", "inside"},
                   {"docs", "", true}, // its own record comes after a member inside it
                   {"README", "upper"},
                   {"Readme", "mixed"},
                   {"empty.bin", ""}});
    auto root = Open(file);
    ASSERT_TRUE(root);

    EXPECT_EQ(Listing(*root), (std::map<std::wstring, LONG>{{L"a", 0},
                                                           {L"docs", 0},
                                                           {L"README", 1},
                                                           {L"Readme", 1},
                                                           {L"empty.bin", 1}}));
    SElementInfoEx info;
    ASSERT_TRUE(root->GetElementInfo(L"a", VQSTG_INFO_SIZE | VQSTG_INFO_LAST_WRITE_TIME, &info));
    EXPECT_EQ(info.kind, VQSTG_ELEM_STORAGE);
    EXPECT_EQ(info.size, 0);
    EXPECT_EQ(info.lastWriteTime, 0); // an implied folder has no times
    ASSERT_TRUE(root->GetElementInfo(L"DOCS", VQSTG_INFO_LAST_WRITE_TIME, &info)); // case ignored
    EXPECT_EQ(info.name, L"docs");
    // This is the time Write7z stamps on each entry. Finding it here shows that the late record
    // was merged into the folder already implied by "docs/readme.txt", instead of adding a second
    // "docs".
    EXPECT_EQ(info.lastWriteTime, 1262304000); // the folder's own record

    auto a = Sub(*root, L"a");
    auto b = Sub(*a, L"b");
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->GetElementInfo(L"c.txt", VQSTG_INFO_SIZE, &info));
    EXPECT_EQ(info.kind, VQSTG_ELEM_FILE);
    EXPECT_EQ(info.size, 4);
    std::shared_ptr<CVQFileI> f;
    ASSERT_EQ(b->CreateFile(L"C.TXT", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadAll(*f), "deep");

    // Both spellings keep their own content.
    for (const auto& [name, content] : {std::pair{L"README", "upper"}, std::pair{L"Readme", "mixed"}}) {
        // An exact spelling must win over a match that ignores case; otherwise both names would
        // open the same member and one of the two contents would be wrong.
        ASSERT_EQ(root->CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
        EXPECT_EQ(ReadAll(*f), content);
    }

    // What a read-only storage refuses.
    EXPECT_EQ(root->CreateFile(L"a", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), E_FAIL);
    // The open mode decides the error: a missing name is "not found" when only opening, but a
    // plain failure when it would have to be created. CREATE_NEW on a name that exists reports the
    // clash instead.
    EXPECT_EQ(root->CreateFile(L"missing", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), VQ_E_STG_ELEMENT_NOT_FOUND);
    EXPECT_EQ(root->CreateFile(L"missing", VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, f), E_FAIL);
    EXPECT_EQ(root->CreateFile(L"README", VQSTG_ACCESS_WRITE, VQSTG_CREATE_NEW, f),
              HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS));
    std::shared_ptr<CVQStorageI> s;
    // A name that exists but is a file gives another code than a name that doesn't exist at all,
    // so a caller can tell the two apart.
    EXPECT_EQ(root->CreateStorage(L"README", VQSTG_OPEN_EXISTING, s), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(root->CreateStorage(L"nothing", VQSTG_OPEN_EXISTING, s), VQ_E_STG_ELEMENT_NOT_FOUND);
    EXPECT_EQ(root->DeleteElement(L"README"), E_FAIL);
    EXPECT_EQ(root->RenameElement(L"README", L"x"), E_FAIL);

    // Item properties straight from the archive.
    auto own = VQQueryInterface<C7ZStorageImpl>(root, IID_C7ZStorageImpl);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->GetPropFlags() & VQ_ARC_PROP_SIZE);
    // Starts at -2 because -1 is a real answer, given below for the implied folder "a", which has
    // no item in the archive.
    int index = -2;
    // Either lookup may supply the index: the contents "upper" and "mixed" are both five bytes
    // long, so the size checked below is 5 whichever of the two members is found.
    ASSERT_TRUE(own->GetItemIndex(L"readme", index) || own->GetItemIndex(L"README", index));
    VARIANT v;
    ASSERT_EQ(own->GetItemProperty(index, kpidSize, v), S_OK);
    EXPECT_EQ(v.vt, VT_UI8);
    EXPECT_EQ(v.ullVal, 5u);
    ASSERT_TRUE(own->GetItemIndex(L"a", index));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(own->GetItemProperty(1000, kpidSize, v), E_INVALIDARG);
    EXPECT_FALSE(VQQueryInterface<CVQQIntI>(root, GUID{}));
}

// Member names that climb upwards or start at the root of the disk must still be extracted below
// the storage's own temporary folder. The test also fixes how long that folder lives: as long as
// any storage of the archive, not just the root.
TEST(C7ZStorageImpl, BindToFSStaysInsideItsTemporaryFolder)
{
    ScopedTempDir dir;
    const auto file = dir.Path() / "hostile.7z";
    Write7z(file, {{"../evil", "escaped"}, {"/abs/evil2", "absolute"}, {"sub/./x.txt", "x"}, {"ok.txt", "fine"}});
    // Declared outside the block so that the paths are still known after the storages in it are
    // released, when the folder's removal is checked.
    std::wstring tempPath, okPath;
    {
        auto root = Open(file);
        ASSERT_TRUE(root);
        // ".." and "." never become names; the members are listed below the root.
        EXPECT_EQ(Listing(*root), (std::map<std::wstring, LONG>{{L"evil", 1}, {L"abs", 0}, {L"sub", 0}, {L"ok.txt", 1}}));
        auto bindable = VQQueryInterface<CVQFSBindableStorageI>(root, IID_CVQFSBindableStorageI);
        ASSERT_TRUE(bindable);
        std::wstring evilPath;
        ASSERT_EQ(bindable->BindToFS(L"evil", evilPath), S_OK);
        ASSERT_EQ(bindable->BindToFS(L"ok.txt", okPath), S_OK);
        // ok.txt lies directly below the root, so cutting its path at the last slash gives the
        // temporary folder itself.
        tempPath = okPath.substr(0, okPath.rfind(L'/'));
        EXPECT_NE(tempPath.find(L"RK7ZDrvTemp"), std::wstring::npos);
        // Compares one character more than the folder's length, so the slash is included. Without
        // it a neighbouring folder whose name merely begins the same way would pass.
        EXPECT_EQ(evilPath.substr(0, tempPath.size() + 1), tempPath + L"/");
        EXPECT_EQ(ReadDisk(evilPath), "escaped");
        EXPECT_EQ(ReadDisk(okPath), "fine");
        // This is where "../evil" would have landed had its ".." been followed.
        EXPECT_FALSE(fs::exists(fs::path(qbwin::WideToUtf8(tempPath)).parent_path() / "evil"));

        auto abs = Sub(*root, L"abs");
        auto absBind = VQQueryInterface<CVQFSBindableStorageI>(abs, IID_CVQFSBindableStorageI);
        std::wstring absPath;
        ASSERT_EQ(absBind->BindToFS(L"evil2", absPath), S_OK);
        EXPECT_EQ(absPath, tempPath + L"/abs/evil2"); // the same folder for every bind
        EXPECT_EQ(ReadDisk(absPath), "absolute");
        std::wstring folderPath;
        ASSERT_EQ(bindable->BindToFS(L"sub", folderPath), S_OK);
        EXPECT_TRUE(fs::is_directory(qbwin::WideToUtf8(folderPath)));
        EXPECT_EQ(bindable->BindToFS(L"missing", folderPath), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(bindable->GetFSPath(folderPath), E_FAIL);
        // A sub-storage alone keeps the archive and its folder.
        root.reset();
        // root and bindable are two references to the same storage, so both must go before the
        // sub-storage "abs" is the one left holding the archive open.
        bindable.reset();
        EXPECT_TRUE(fs::exists(qbwin::WideToUtf8(okPath)));
    }
    EXPECT_FALSE(fs::exists(qbwin::WideToUtf8(tempPath))); // gone with the last storage
}

TEST(C7ZStorageImpl, DamagedDataIsAFailureAndLargeItemsLeaveMemory)
{
    ScopedTempDir dir;
    const auto file = dir.Path() / "stored.7z";
    const std::string big(200 * 1024, 'q');
    const std::string marker = "UNIQUE-MARKER-CONTENT-0123456789";
    // Stored without compression, so that the marker can be found in the file's bytes and changed
    // below.
    Write7z(file, {{"big.bin", big}, {"marked.txt", marker}}, true);

    S7ZStorageOptions options;
    // The cap lies between the two members: big.bin has 204800 bytes against 65536 and must go to
    // disk, while marked.txt has 32 and stays in memory.
    options.memoryCap = 64 * 1024;
    {
        auto root = Open(file, nullptr, options);
        std::shared_ptr<CVQFileI> f;
        ASSERT_EQ(root->CreateFile(L"big.bin", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
        EXPECT_EQ(dynamic_cast<CVQFileMemImpl*>(f.get()), nullptr); // spilled to a disk file
        // Starts at -1 so that the 0 must come from the call. Extraction writes the item first, so
        // the file has to be handed over rewound or ReadAll would find nothing.
        LONGLONG pos = -1;
        f->GetPosition(pos);
        EXPECT_EQ(pos, 0);
        EXPECT_EQ(ReadAll(*f), big);
        ASSERT_EQ(root->CreateFile(L"marked.txt", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
        EXPECT_NE(dynamic_cast<CVQFileMemImpl*>(f.get()), nullptr);
    }

    // Change one byte of the stored data: the item's CRC no longer matches.
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    // Turns the marker's fourth character from 'Q' (0x51) into 'q' (0x71). The length stays the
    // same and the archive's headers aren't touched, so opening still succeeds and only reading
    // the item can notice the change.
    bytes[at + 3] ^= 0x20;
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before it is opened again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    auto root = Open(file);
    ASSERT_TRUE(root);
    std::shared_ptr<CVQFileI> f;
    EXPECT_EQ(root->CreateFile(L"marked.txt", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), VQ_E_ARC_DATA_ERROR);
    EXPECT_FALSE(f);
    auto bindable = VQQueryInterface<CVQFSBindableStorageI>(root, IID_CVQFSBindableStorageI);
    std::wstring path;
    EXPECT_EQ(bindable->BindToFS(L"marked.txt", path), VQ_E_ARC_DATA_ERROR);
    EXPECT_TRUE(path.empty());
}

// The same members must give the same tree from both formats. "docs/" is recorded with a trailing
// slash and must not produce an element with an empty name: the root has exactly two, docs and
// b.txt.
TEST(C7ZStorageImpl, ZipAndCompressedTarListAndExtract)
{
    ScopedTempDir dir;
    const std::vector<qbtest::SArchiveMember> members = {{"docs/", "", true}, {"docs/a.txt", "alpha"}, {"b.txt", "beta"}};
    for (const auto& [name, format] : {std::pair{"a.zip", qbtest::EArchiveFormat::Zip},
                                       std::pair{"a.tar.gz", qbtest::EArchiveFormat::TarGz}}) {
        const auto file = dir.Write(name, qbtest::BuildArchive(format, members));
        const auto root = Open(file);
        ASSERT_TRUE(root) << name;
        SElementInfoExList list;
        root->GetElementsInfo(VQSTG_INFO_SIZE, list);
        ASSERT_EQ(list.size(), 2u) << name;
        std::shared_ptr<CVQStorageI> docs;
        ASSERT_EQ(root->CreateStorage(L"docs", VQSTG_OPEN_EXISTING, docs), S_OK);
        std::shared_ptr<CVQFileI> f;
        ASSERT_EQ(docs->CreateFile(L"a.txt", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
        EXPECT_EQ(ReadAll(*f), "alpha") << name;
    }
}

// The process locale as the program sets it from its environment (LC_ALL), for a scope.
class CScopedProcessLocale {
public:
    // The order matters: m_env is declared first, so LC_ALL is already in place when setlocale
    // reads the environment through the empty name. On the way out the destructor's body restores
    // the locale before m_env is destroyed.
    explicit CScopedProcessLocale(const char* lcAll) : m_env("LC_ALL", std::string(lcAll))
    {
        // With a null argument setlocale only reports the current locale. The name is copied
        // because a later call may overwrite the returned text.
        m_saved = std::setlocale(LC_ALL, nullptr);
        m_set = std::setlocale(LC_ALL, "") != nullptr;
    }
    ~CScopedProcessLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    // False when the system doesn't have the locale. setlocale then changes nothing, and the test
    // would run under the old locale without noticing.
    bool IsSet() const { return m_set; }

private:
    ScopedEnv m_env;
    std::string m_saved;
    bool m_set = false;
};

// Every name below the storage, folders with a trailing '/'.
void CollectNames(CVQStorageI& stg, const std::wstring& prefix, std::vector<std::wstring>& names)
{
    // Goes depth first and puts each folder before its contents. The prefix already ends in a
    // slash or is empty, so a nested name is built by plain joining, as in "docs/" + "a.txt".
    SElementInfoExList list;
    stg.GetElementsInfo(0, list);
    for (const auto& e : list) {
        if (e.kind == VQSTG_ELEM_STORAGE) {
            names.push_back(prefix + e.name + L"/");
            if (auto sub = Sub(stg, e.name))
                CollectNames(*sub, prefix + e.name + L"/", names);
        } else {
            names.push_back(prefix + e.name);
        }
    }
}

// Names in the archives are UTF-8 and must be decoded the same way under "C" as under a UTF-8
// locale: the bytes C3 A9 become U+00E9 in both. Three formats are tried because each stores names
// in its own way.
TEST(C7ZStorageImpl, MemberNamesAreTheSameWhateverTheProcessLocale)
{
    ScopedTempDir dir;
    const std::vector<qbtest::SArchiveMember> members = {
        {"caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.txt", "first"},
        {"\xC3\xBCmlaut/", "", true},
        {"\xC3\xBCmlaut/na\xC3\xAFve.txt", "second"},
        {"plain.txt", "third"},
    };
    std::vector<std::wstring> expected = {L"caf\u00E9 \u65E5\u672C.txt", L"\u00FCmlaut/", L"\u00FCmlaut/na\u00EFve.txt",
                                          L"plain.txt"};
    // Both lists are sorted before they are compared, since the formats needn't list members in
    // the same order.
    std::sort(expected.begin(), expected.end());
    struct Format {
        const char* file;
        qbtest::EArchiveFormat format;
    };
    const Format formats[] = {{"plain.zip", qbtest::EArchiveFormat::Zip},
                              {"plain.7z", qbtest::EArchiveFormat::SevenZip},
                              {"plain.tar.gz", qbtest::EArchiveFormat::TarGz}};
    // The archives are built once, before any locale is set, so each locale reads exactly the same
    // bytes.
    for (const Format& f : formats)
        dir.Write(f.file, qbtest::BuildArchive(f.format, members));
    for (const char* locale : {"C", "C.UTF-8"}) {
        CScopedProcessLocale scope(locale);
        ASSERT_TRUE(scope.IsSet()) << locale;
        for (const Format& f : formats) {
            SCOPED_TRACE(std::string(locale) + " " + f.file);
            const auto root = Open(dir.Path() / f.file);
            ASSERT_TRUE(root);
            std::vector<std::wstring> names;
            CollectNames(*root, L"", names);
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, expected);
            // The member is read under its own name.
            std::shared_ptr<CVQFileI> file;
            ASSERT_EQ(root->CreateFile(L"caf\u00E9 \u65E5\u672C.txt", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file), S_OK);
            EXPECT_EQ(ReadAll(*file), "first");
        }
    }
}

// The file has the right extension but no archive signature, so the content and not the name
// decides. The storage pointer must stay empty on failure.
TEST(C7ZStorageImpl, NotAnArchive)
{
    ScopedTempDir dir;
    const auto file = dir.Write("plain.7z", "this is no archive at all");
    std::shared_ptr<CVQStorageI> stg;
    EXPECT_EQ(C7ZStorageImpl::OpenRootStorage(qbwin::Utf8ToWide(file.string()),
                                              std::make_shared<CRKGetPasswordNoUIImpl>(), stg),
              E_FAIL);
    EXPECT_FALSE(stg);
}

// Covers two kinds of encryption: enc.7z hides only the contents, so it opens and lists without a
// password and asks on the first read; hdr.7z hides the listing too, so opening itself has to ask.
// A password is to be remembered only after it has worked.
TEST(C7ZStorageImpl, EncryptedItemsAskThePasswordAndRememberOnlyWhatWorked)
{
    ScopedTempDir dir;
    dir.Write("src/secret.txt", "the secret");
    dir.Write("src/plain/open.txt", "not secret");
    const std::string src = (dir.Path() / "src").string();
    const auto enc = dir.Path() / "enc.7z";
    const auto hdr = dir.Path() / "hdr.7z";
    ASSERT_TRUE(Run7zz("a -pRight -mhe=off " + enc.string() + " " + src + "/secret.txt " + src + "/plain"));
    ASSERT_TRUE(Run7zz("a -pRight -mhe=on " + hdr.string() + " " + src + "/secret.txt"));

    {
        auto wrong = std::make_shared<CPasswordDouble>(L"Wrong");
        auto root = Open(enc, wrong);
        ASSERT_TRUE(root);
        std::shared_ptr<CVQFileI> f;
        EXPECT_EQ(root->CreateFile(L"secret.txt", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), VQ_E_ARC_WRONG_PASSWORD);
        EXPECT_FALSE(f);
        // One question and no retry: a refused password ends the call. The provider is asked with
        // the archive's path as the key, not with the member's name.
        EXPECT_EQ(wrong->asked, 1);
        EXPECT_EQ(wrong->lastKey, qbwin::Utf8ToWide(enc.string()));
        EXPECT_EQ(wrong->remembered, 0);

        auto noUI = Open(enc);
        // The provider without a user interface leads to the same error as a wrong password, so
        // callers have one case to handle.
        EXPECT_EQ(noUI->CreateFile(L"secret.txt", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), VQ_E_ARC_WRONG_PASSWORD);
    }
    auto right = std::make_shared<CPasswordDouble>(L"Right");
    auto root = Open(enc, right);
    std::shared_ptr<CVQFileI> f;
    ASSERT_EQ(root->CreateFile(L"secret.txt", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadAll(*f), "the secret");
    EXPECT_EQ(right->remembered, 1);
    auto own = VQQueryInterface<C7ZStorageImpl>(root, IID_C7ZStorageImpl);
    int index = -1;
    ASSERT_TRUE(own->GetItemIndex(L"secret.txt", index));
    VARIANT v;
    own->GetItemProperty(index, kpidEncrypted, v);
    EXPECT_EQ(v.vt, VT_BOOL);
    EXPECT_EQ(v.boolVal, VARIANT_TRUE);

    // An encrypted listing: the password is asked once at opening.
    auto wrongHeader = std::make_shared<CPasswordDouble>(L"Wrong");
    std::shared_ptr<CVQStorageI> stg;
    // Without the right password there is no listing to show, so the failure comes from opening,
    // not from a later read as with enc.7z.
    EXPECT_EQ(C7ZStorageImpl::OpenRootStorage(qbwin::Utf8ToWide(hdr.string()), wrongHeader, stg),
              VQ_E_ARC_WRONG_PASSWORD);
    EXPECT_EQ(wrongHeader->asked, 1);
    auto rightHeader = std::make_shared<CPasswordDouble>(L"Right");
    auto hroot = Open(hdr, rightHeader);
    ASSERT_TRUE(hroot);
    EXPECT_EQ(rightHeader->asked, 1);
    EXPECT_EQ(Listing(*hroot), (std::map<std::wstring, LONG>{{L"secret.txt", 1}}));
    ASSERT_EQ(hroot->CreateFile(L"secret.txt", VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, f), S_OK);
    EXPECT_EQ(ReadAll(*f), "the secret");
}
