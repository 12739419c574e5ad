// The checksums of an index's files vouch only for what this installation wrote: a record
// sealed with another key, or of CRC-32s alone, leaves the index unknown until the index-check
// helper has read it through, and only a clean read-through makes it trusted.
#include "core/process/AddressSpaceLimit.h"
#include "core/process/VQChildProcess.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/engine/internal/CIdxEngineLucene.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "fulltext/store/CIndexFileSums.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/resource.h>

using namespace RKIdx;

namespace {

const std::wstring kRecord = L"IdxSums0";

InstallationKey Elsewhere()
{
    InstallationKey key{};
    key.fill(0x5A);
    return key;
}

// An index of a few item documents in index, its record in records (sealed with key).
void WriteIndex(const std::shared_ptr<CVQStorageI>& index, const std::shared_ptr<CVQStorageI>& records,
                const InstallationKey& key)
{
    SIndexOpenInfo info;
    info.storage = index;
    info.converter = std::make_shared<CCLSearchResFieldsConvISImpl>();
    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(info, nullptr), S_OK);
    for (std::uint64_t id = 1; id <= 40; ++id)
        ASSERT_EQ(engine.AddDocument(fttest::ItemDoc(id, L"harbour " + std::to_wstring(id), L"lighthouse")), S_OK);
    ASSERT_EQ(engine.Optimize(), S_OK);
    engine.Close();
    CIndexFileSums sums(index, records, kRecord, key);
    ASSERT_EQ(sums.VouchForFiles(), S_OK);
    ASSERT_EQ(sums.Store(), S_OK);
}

// Changes the bytes of the index's files whose names end with suffix.
void ChangeFiles(CVQStorageI& index, const std::wstring& suffix, const std::function<void(std::string&)>& change)
{
    SElementInfoExList elements;
    index.GetElementsInfo(0, elements);
    for (const SElementInfoEx& element : elements) {
        if (element.name.size() < suffix.size() ||
            element.name.compare(element.name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::shared_ptr<CVQFileI> file;
        ASSERT_EQ(index.CreateFile(element.name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file), S_OK);
        LONGLONG size = 0;
        file->GetSize(size);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        DWORD read = 0;
        file->Read(bytes.data(), static_cast<DWORD>(bytes.size()), &read);
        file.reset();
        change(bytes);
        ASSERT_EQ(index.CreateFile(element.name, VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, file), S_OK);
        DWORD written = 0;
        file->Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written);
        file->Close();
    }
}

TEST(IndexFileSums, OnlyThisInstallationsKeyVouchesAndOnlyACleanReadThroughEarnsNewSums)
{
    struct SCase {
        const char* what;
        InstallationKey sealedWith;
        // Changes made to the index's files after they were sealed, with the record made again
        // over them by the same key (null: none).
        const wchar_t* changed;
        std::function<void(std::string&)> change;
        HRESULT loaded;   // Load's answer
        HRESULT verified; // VerifyAll's
    };
    const auto head = [](std::string& bytes) { std::memset(bytes.data(), 0xFF, std::min<std::size_t>(4, bytes.size())); };
    const auto cut = [](std::string& bytes) { bytes.resize(bytes.size() / 2); };
    const SCase cases[] = {
        {"sealed here", GetInstallationKey(), nullptr, {}, S_OK, S_OK},
        {"sealed elsewhere, whole", Elsewhere(), nullptr, {}, S_FALSE, S_OK},
        {"sealed elsewhere, terms dictionary's head changed", Elsewhere(), L".tis", head, S_FALSE, IDX_E_DAMAGED},
        {"sealed elsewhere, terms index's head changed", Elsewhere(), L".tii", head, S_FALSE, IDX_E_DAMAGED},
        {"sealed elsewhere, terms dictionary cut in half", Elsewhere(), L".tis", cut, S_FALSE, IDX_E_DAMAGED},
        {"sealed elsewhere, frequencies cut in half", Elsewhere(), L".frq", cut, S_FALSE, IDX_E_DAMAGED},
        {"sealed elsewhere, positions cut in half", Elsewhere(), L".prx", cut, S_FALSE, IDX_E_DAMAGED},
        // Changed bytes that still read as an index are no harm to read: positions are
        // numbers that a search only compares.
        {"sealed elsewhere, positions' head changed", Elsewhere(), L".prx", head, S_FALSE, S_OK},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto index = std::make_shared<fttest::CTestMemStorage>();
        auto records = std::make_shared<fttest::CTestMemStorage>();
        WriteIndex(index, records, c.sealedWith);
        if (c.changed) {
            ChangeFiles(*index, c.changed, c.change);
            CIndexFileSums resealed(index, records, kRecord, c.sealedWith);
            ASSERT_EQ(resealed.VouchForFiles(), S_OK);
            ASSERT_EQ(resealed.Store(), S_OK);
        }
        CIndexFileSums sums(index, records, kRecord);
        EXPECT_EQ(sums.Load(), c.loaded);
        EXPECT_EQ(sums.IsTrusted(), c.loaded == S_OK);
        EXPECT_EQ(sums.VerifyAll(), c.verified);
        EXPECT_EQ(sums.IsDamaged(), c.verified == IDX_E_DAMAGED);
        if (c.verified == IDX_E_DAMAGED) {
            EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription().rfind(L"The search index is damaged", 0), 0u)
                << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        }
        // Sums earned by a read-through are not written for that alone (an open that changes
        // nothing leaves the catalogue as it was) ...
        EXPECT_EQ(sums.Store(), S_OK);
        EXPECT_EQ(CIndexFileSums(index, records, kRecord).Load(), c.loaded);
        // ... but with the index's next change: a damaged index keeps the record as it was, a
        // trusted one is sealed here from then on.
        const BYTE added[] = {1, 2, 3};
        std::shared_ptr<CVQFileI> file;
        ASSERT_EQ(index->CreateFile(L"added", VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, file), S_OK);
        DWORD written = 0;
        file->Write(added, sizeof added, &written);
        file->Close();
        sums.NoteWritten(L"added", added, sizeof added);
        EXPECT_EQ(sums.Store(), S_OK);
        CIndexFileSums again(index, records, kRecord);
        EXPECT_EQ(again.Load(), c.verified == S_OK ? S_OK : S_FALSE);
        EXPECT_EQ(again.VerifyAll(), c.verified);
    }
}

// Without the helper an unknown index is not read in the program: it stays unknown, and
// is neither trusted nor called damaged.
TEST(IndexFileSums, AnUnknownIndexIsNotReadWhenTheHelperIsMissing)
{
    ScopedTempDir empty;
    ScopedEnv helpers("QB_HELPER_PROGRAMS", empty.Path().string());
    auto index = std::make_shared<fttest::CTestMemStorage>();
    auto records = std::make_shared<fttest::CTestMemStorage>();
    WriteIndex(index, records, Elsewhere());
    CIndexFileSums sums(index, records, kRecord);
    EXPECT_EQ(sums.Load(), S_FALSE);
    ASSERT_TRUE(FindHelperProgram(CIndexFileSums::kCheckProgramName).empty());
    EXPECT_EQ(sums.VerifyAll(), E_FAIL);
    EXPECT_FALSE(sums.IsTrusted());
    EXPECT_FALSE(sums.IsDamaged());
}

// The helper may take memory in proportion to the index files it reads, not the most the
// program allows: a terms dictionary whose first term says it keeps 200 million characters of
// the term before it (a few bytes asking for about a gigabyte; the index library took 1.5 GB
// over them) is refused as damaged without the helper ever holding that much. Under the
// address sanitizer no limit can be set.
TEST(IndexFileSums, AFewBytesThatAskForGigabytesAreRefusedWithinTheHelpersAllowance)
{
    if (qbprocess_detail::kAddressSanitizer)
        GTEST_SKIP() << "the address sanitizer needs the whole address space: no limit can be set";
    auto index = std::make_shared<fttest::CTestMemStorage>();
    auto records = std::make_shared<fttest::CTestMemStorage>();
    WriteIndex(index, records, Elsewhere());
    // After the head (format, term count, index interval, skip interval, skip levels), the
    // first term's length kept from the term before, a number read as 7 bits a byte.
    static constexpr std::size_t kHead = 4 + 8 + 4 + 4 + 4;
    ChangeFiles(*index, L".tis", [](std::string& bytes) {
        ASSERT_GT(bytes.size(), kHead);
        ASSERT_EQ(bytes[kHead], '\0');
        bytes.replace(kHead, 1, "\x80\x84\xAF\x5F"); // 200,000,000
    });
    CIndexFileSums resealed(index, records, kRecord, Elsewhere());
    ASSERT_EQ(resealed.VouchForFiles(), S_OK);
    ASSERT_EQ(resealed.Store(), S_OK);
    // The most memory any child of this process held so far (the helper is one once waited for).
    const auto childrensPeakMiB = [] {
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        return usage.ru_maxrss / 1024;
    };
    ASSERT_LT(childrensPeakMiB(), 512);
    CIndexFileSums sums(index, records, kRecord);
    EXPECT_EQ(sums.Load(), S_FALSE);
    EXPECT_EQ(sums.VerifyAll(), IDX_E_DAMAGED);
    EXPECT_TRUE(sums.IsDamaged());
    EXPECT_LT(childrensPeakMiB(), 1024);
}

// A save closes the catalogue's indexes and opens them again: what was checked before is
// taken over, so that the files are not hashed again, but never where a file may have
// changed since: a record giving other sums, a file of another size, an index unknown
// again, and the catalogue opened anew (nothing handed over) are all checked anew.
TEST(IndexFileSums, CheckedFilesAreTakenOverOnlyWhileTheyAreAsTheyWereChecked)
{
    struct SCase {
        const char* what;
        InstallationKey sealedWith;
        bool handedOver;
        const wchar_t* changed; // the files changed after the first check (null: none)
        std::function<void(std::string&)> change;
        HRESULT loaded; // the second Load's answer
        HRESULT opened; // VerifyAll's, then each file's as the index library opens it
    };
    const auto head = [](std::string& bytes) { std::memset(bytes.data(), 0xFF, std::min<std::size_t>(4, bytes.size())); };
    const auto cut = [](std::string& bytes) { bytes.resize(bytes.size() / 2); };
    const SCase cases[] = {
        {"unchanged, handed over", GetInstallationKey(), true, nullptr, {}, S_OK, S_OK},
        {"terms dictionary cut after the check, handed over", GetInstallationKey(), true, L".tis", cut, S_OK,
         IDX_E_DAMAGED},
        {"terms dictionary's head changed, opened anew", GetInstallationKey(), false, L".tis", head, S_OK, IDX_E_DAMAGED},
        {"read through, sealed elsewhere, head changed, handed over", Elsewhere(), true, L".tis", head, S_FALSE,
         IDX_E_DAMAGED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto index = std::make_shared<fttest::CTestMemStorage>();
        auto records = std::make_shared<fttest::CTestMemStorage>();
        WriteIndex(index, records, c.sealedWith);
        CIndexFileSums first(index, records, kRecord);
        first.Load();
        ASSERT_EQ(first.VerifyAll(), S_OK);
        const CIndexFileSums::CheckedFiles checked = first.GetCheckedFiles();
        EXPECT_FALSE(checked.empty());
        if (c.changed)
            ChangeFiles(*index, c.changed, c.change);
        CIndexFileSums second(index, records, kRecord);
        EXPECT_EQ(second.Load(), c.loaded);
        if (c.handedOver)
            second.AdoptCheckedFiles(checked);
        HRESULT opened = second.VerifyAll();
        SElementInfoExList elements;
        index->GetElementsInfo(0, elements);
        for (const SElementInfoEx& element : elements) {
            std::shared_ptr<CVQFileI> file;
            ASSERT_EQ(index->CreateFile(element.name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file), S_OK);
            if (SUCCEEDED(opened))
                opened = second.VerifyFile(element.name, *file);
        }
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(second.IsDamaged(), c.opened == IDX_E_DAMAGED);
    }
}

} // namespace
