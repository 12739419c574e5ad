/*
 * Exercises the storage that lives entirely in memory, where files and sub-storages share one set
 * of names. Elements belong to the storage and are handed out as shared pointers, so they outlive
 * the caller's own reference. The tests pin down the result codes for creating and opening, the
 * order of listings, the refused names and the operations that are not supported. The last test
 * runs the general path helpers over the storage, which reach nested elements level by level.
 */
#include "core/storage/CVQFSBindableStorageI.h"
#include "core/storage/VQStorageHelpers.h"
#include "database/streams/CVQStorageMemImpl.h"

#include <gtest/gtest.h>

namespace {

// Win32 error 183 (already exists) wrapped as an HRESULT; the next constant wraps error 2 (file
// not found) the same way.
constexpr HRESULT kAlreadyExists = static_cast<HRESULT>(0x800700B7u);
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070002u);

std::shared_ptr<CVQStorageI> NewStorage()
{
    return std::make_shared<CVQStorageMemImpl>();
}

TEST(CVQStorageMemImpl, FileIsSharedAndCannotBeCreatedTwice)
{
    auto stg = NewStorage();
    std::shared_ptr<CVQFileI> file, again;
    ASSERT_EQ(S_OK, stg->CreateFile(L"f", 0, VQSTG_CREATE_NEW, file));
    ASSERT_EQ(S_OK, file->Write("abc", 3));
    // No disposition opens an existing file again, not even the ones meant for opening. Whoever
    // needs the file later has to keep the pointer from its creation.
    for (DWORD disposition : {VQSTG_CREATE_ALWAYS, VQSTG_CREATE_NEW, VQSTG_OPEN_ALWAYS, VQSTG_OPEN_EXISTING})
        EXPECT_EQ(kAlreadyExists, stg->CreateFile(L"f", 3, disposition, again)) << disposition;
    EXPECT_EQ(nullptr, again);
    // Drops the last reference held by the test.
    file.reset();

    // The storage keeps the file alive: its size is still there.
    SElementInfoEx info;
    ASSERT_TRUE(stg->GetElementInfo(L"f", VQSTG_INFO_SIZE, &info));
    EXPECT_EQ(VQSTG_ELEM_FILE, info.kind);
    EXPECT_EQ(3, info.size);
}

TEST(CVQStorageMemImpl, CreateStorageTable)
{
    auto stg = NewStorage();
    std::shared_ptr<CVQStorageI> a, b;
    EXPECT_EQ(kNotFound, stg->CreateStorage(L"s", VQSTG_OPEN_EXISTING, a));
    ASSERT_EQ(S_OK, stg->CreateStorage(L"s", VQSTG_OPEN_ALWAYS, a));
    ASSERT_EQ(S_OK, stg->CreateStorage(L"s", VQSTG_OPEN_ALWAYS, b));
    // Opening a sub-storage twice gives the same object, so changes made through one pointer are
    // seen through the other.
    EXPECT_EQ(a, b);
    ASSERT_EQ(S_OK, stg->CreateStorage(L"s", VQSTG_OPEN_EXISTING, b));
    EXPECT_EQ(a, b);
    EXPECT_EQ(kAlreadyExists, stg->CreateStorage(L"s", VQSTG_CREATE_NEW, b));
    // b still held the storage from the call before: a failing call clears the output.
    EXPECT_EQ(nullptr, b);

    std::shared_ptr<CVQFileI> file;
    ASSERT_EQ(S_OK, stg->CreateFile(L"file", 0, 0, file));
    // A name is taken regardless of kind, but the codes differ: asking for a storage where a file
    // stands gives the general failure, the reverse gives "already exists".
    EXPECT_EQ(E_FAIL, stg->CreateStorage(L"file", VQSTG_OPEN_ALWAYS, b));
    EXPECT_EQ(kAlreadyExists, stg->CreateFile(L"s", 0, 0, file));
}

TEST(CVQStorageMemImpl, NamesAreCaseSensitiveAndListedInCreationOrder)
{
    auto stg = NewStorage();
    // Starts with two dummy entries so that a listing which only appended would be noticed.
    SElementInfoExList list(2); // cleared first, like every storage does
    stg->GetElementsInfo(0, list);
    EXPECT_TRUE(list.empty());

    std::shared_ptr<CVQFileI> f;
    std::shared_ptr<CVQStorageI> s;
    // The order a, Z, A fits neither an alphabetical nor a grouped-by-kind listing, so only
    // creation order passes. It also shows that a and A are different names.
    ASSERT_EQ(S_OK, stg->CreateFile(L"a", 0, 0, f));
    ASSERT_EQ(S_OK, stg->CreateStorage(L"Z", VQSTG_OPEN_ALWAYS, s));
    ASSERT_EQ(S_OK, stg->CreateFile(L"A", 0, 0, f));
    stg->GetElementsInfo(0, list);
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(L"a", list[0].name);
    EXPECT_EQ(L"Z", list[1].name);
    EXPECT_EQ(VQSTG_ELEM_STORAGE, list[1].kind);
    EXPECT_EQ(L"A", list[2].name);
    EXPECT_EQ(VQSTG_ELEM_FILE, list[2].kind);
}

TEST(CVQStorageMemImpl, HostileNamesAndUnsupportedOperations)
{
    auto stg = NewStorage();
    std::shared_ptr<CVQFileI> f;
    std::shared_ptr<CVQStorageI> s;
    // Empty names, the dot names and names with either kind of slash are refused for files and
    // storages alike, because a name stands for one level and not for a path.
    for (const std::wstring name : {L"", L".", L"..", L"a\\b", L"..\\x", L"a/b", L"\\abs"}) {
        EXPECT_EQ(E_INVALIDARG, stg->CreateFile(name, 0, 0, f));
        EXPECT_EQ(E_INVALIDARG, stg->CreateStorage(name, VQSTG_OPEN_ALWAYS, s));
    }
    SElementInfoExList list;
    // The refused calls must not have left elements behind.
    stg->GetElementsInfo(0, list);
    EXPECT_TRUE(list.empty());

    ASSERT_EQ(S_OK, stg->CreateFile(L"f", 0, 0, f));
    EXPECT_EQ(E_FAIL, stg->DeleteElement(L"f"));
    EXPECT_EQ(E_FAIL, stg->RenameElement(L"f", L"g"));
    EXPECT_FALSE(stg->SetElementInfo(L"f", 0, nullptr));
    EXPECT_EQ(L"\\", stg->GetSeparator());
    std::wstring out = L"untouched";
    // Unsupported conversion is reported by the return value, with the output left alone.
    EXPECT_FALSE(stg->ConvertSeparators(L"a/b", L"/", out));
    EXPECT_EQ(L"untouched", out);
}

TEST(CVQStorageMemImpl, AnswersOnlyTheStorageInterface)
{
    auto stg = NewStorage();
    EXPECT_TRUE(SupportsInterface(*stg, IID_CVQStorageI));
    // Callers that need binding to the file system have to ask first, since this storage does not
    // offer it.
    EXPECT_FALSE(SupportsInterface(*stg, IID_CVQFSBindableStorageI));
}

TEST(CVQStorageMemImpl, PathHelpersWorkOverIt)
{
    auto stg = NewStorage();
    std::shared_ptr<CVQFileI> file;
    // Neither a nor b exists yet; the helper creates both levels on its way to the file.
    ASSERT_EQ(S_OK, OpenFileByStoragePath(stg, L"a\\b", L"f", 3, VQSTG_CREATE_ALWAYS, file));
    ASSERT_EQ(S_OK, file->Write("xy", 2));
    SElementInfoEx info;
    ASSERT_EQ(S_OK, GetElementInfoByPath(stg, L"a\\b\\f", VQSTG_INFO_SIZE, &info));
    EXPECT_EQ(2, info.size);
    // The missing level is in the middle of the path, and its code comes through unchanged.
    EXPECT_EQ(kNotFound, GetElementInfoByPath(stg, L"a\\c\\f", 0, &info));
}

} // namespace
