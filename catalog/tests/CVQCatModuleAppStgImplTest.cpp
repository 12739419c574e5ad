/*
 * Tests the catalogue module that keeps named storages of files inside a catalogue. The fixture
 * creates a catalogue on disk and takes the module from it; the tests open a storage by name, then
 * work on files and storages within it. They check which actions leave the catalogue with
 * something to save, and that the module and its storages survive a new attach, a compaction or
 * the loss of the module object. A module opens storages only while attached, but a storage
 * already open goes on without it.
 */
#include "catalog/appstorage/CVQCatModuleAppStgImpl.h"

#include "catalog/appstorage/CCMFactoryAppStgImpl.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/catalog/CatFileLayer.h"
#include "core/storage/CVQFSBindableStorageI.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/catalog/AppStorageFiles.h"
#include "testsupport/catalog/ScopedModuleFactories.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class AppStorageModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CVQCatalog::CreateNew(path, catalog), S_OK);
        module = cattest::AppStorage(*catalog);
        ASSERT_NE(module, nullptr);
    }

    // Declared first, so the factories are there before SetUp creates the catalogue and go only
    // after module and catalogue are destroyed.
    ScopedModuleFactories factories;
    dbtest::TempDir dir;
    std::wstring path = dir.File("cat.vqdb");
    std::shared_ptr<CVQCatalog> catalog;
    std::shared_ptr<CVQCatModuleAppStgI> module;
};

using Storage = std::shared_ptr<CVQStorageI>;

HRESULT Open(const Storage& s, const wchar_t* name, DWORD disposition, std::shared_ptr<CVQFileI>* out = nullptr)
{
    std::shared_ptr<CVQFileI> file;
    const HRESULT hr = s->CreateFile(name, VQSTG_ACCESS_READ | VQSTG_ACCESS_WRITE, disposition, file);
    // A caller that passes out keeps the file open; otherwise it closes as this helper returns.
    if (out)
        *out = file;
    return hr;
}

HRESULT Sub(const Storage& s, const wchar_t* name, DWORD disposition)
{
    // The new storage is dropped at once, since callers need only the result code.
    Storage sub;
    return s->CreateStorage(name, disposition, sub);
}

TEST_F(AppStorageModule, WhatMarksTheCatalogueModified)
{
    struct Case {
        const char* what;
        std::function<HRESULT(const Storage&)> act;
        bool modified;
    };
    // What counts is whether the content changes, not which call is made: "open always" marks the
    // catalogue for a new file but not for an existing one. "Create always" differs by kind: it
    // marks for an existing file, which it empties, but not for an existing storage.
    const Case cases[] = {
        {"open an existing file", [](const Storage& s) { return Open(s, L"old", VQSTG_OPEN_EXISTING); }, false},
        {"open always an existing file", [](const Storage& s) { return Open(s, L"old", VQSTG_OPEN_ALWAYS); }, false},
        {"open always a new file", [](const Storage& s) { return Open(s, L"new", VQSTG_OPEN_ALWAYS); }, true},
        {"create a new file", [](const Storage& s) { return Open(s, L"new", VQSTG_CREATE_NEW); }, true},
        {"create always an existing file", [](const Storage& s) { return Open(s, L"old", VQSTG_CREATE_ALWAYS); },
         true},
        {"truncate an existing file", [](const Storage& s) { return Open(s, L"old", VQSTG_TRUNCATE_EXISTING); },
         true},
        {"write one byte",
         [](const Storage& s) {
             std::shared_ptr<CVQFileI> f;
             const HRESULT hr = Open(s, L"old", VQSTG_OPEN_EXISTING, &f);
             // Opening an existing file marks nothing, as the first case shows, so the mark must
             // come from the write.
             return FAILED(hr) ? hr : f->Write("z", 1, nullptr);
         },
         true},
        {"resize a file",
         [](const Storage& s) {
             std::shared_ptr<CVQFileI> f;
             const HRESULT hr = Open(s, L"old", VQSTG_OPEN_EXISTING, &f);
             // The file holds one byte at this point, so size 0 is a real change.
             return FAILED(hr) ? hr : f->SetSize(0);
         },
         true},
        {"list the elements",
         [](const Storage& s) {
             SElementInfoExList list;
             s->GetElementsInfo(VQSTG_INFO_SIZE, list);
             // The two elements are the file "old" and the storage "sub" made before the action.
             return list.size() == 2 ? S_OK : E_FAIL;
         },
         false},
        {"create a new storage", [](const Storage& s) { return Sub(s, L"sub2", VQSTG_CREATE_NEW); }, true},
        // The file holds one more storage then, empty as it is.
        {"open always a new storage", [](const Storage& s) { return Sub(s, L"sub2", VQSTG_OPEN_ALWAYS); }, true},
        {"create always an existing storage", [](const Storage& s) { return Sub(s, L"sub", VQSTG_CREATE_ALWAYS); },
         false},
        {"create always a new storage", [](const Storage& s) { return Sub(s, L"sub2", VQSTG_CREATE_ALWAYS); }, true},
        {"delete an element", [](const Storage& s) { return s->DeleteElement(L"old"); }, true},
        {"rename an element", [](const Storage& s) { return s->RenameElement(L"old", L"older"); }, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Storage s;
        // A storage of its own per case keeps one case's deletes and renames from reaching the
        // next.
        ASSERT_EQ(module->OpenStorage(L"case" + std::to_wstring(++n), s), S_OK);
        std::shared_ptr<CVQFileI> f;
        ASSERT_EQ(Open(s, L"old", VQSTG_CREATE_ALWAYS, &f), S_OK);
        ASSERT_EQ(f->Write("x", 1, nullptr), S_OK);
        ASSERT_EQ(Sub(s, L"sub", VQSTG_CREATE_NEW), S_OK);
        // Preparing the case has modified the catalogue too. Saving clears that, so what
        // IsModified says afterwards comes from the action alone.
        ASSERT_EQ(catalog->Save(), S_OK);
        ASSERT_FALSE(catalog->IsModified());
        EXPECT_EQ(c.act(s), S_OK);
        EXPECT_EQ(catalog->IsModified(), c.modified);
    }
}

TEST_F(AppStorageModule, AttachingAgainKeepsAnUnsavedChange)
{
    // A save that fails after detaching attaches the modules again: what was unsaved must
    // still count as unsaved.
    ASSERT_TRUE(cattest::WriteFile(*catalog, L"unsaved", "u"));
    ASSERT_TRUE(module->IsModified());
    ASSERT_EQ(module->Detach(), S_OK);
    // Attach must leave the flag as it finds it. If it cleared the flag, the catalogue could be
    // closed without writing the file.
    ASSERT_EQ(module->Attach(catalog), S_OK);
    EXPECT_TRUE(module->IsModified());
}

TEST_F(AppStorageModule, StoragesWorkAfterACompaction)
{
    ASSERT_TRUE(cattest::WriteFile(*catalog, L"a", "1"));
    ASSERT_EQ(catalog->Save(), S_OK);
    // The module was in use before the compaction, so anything it still kept from the file's
    // former state would show in the read below.
    ASSERT_EQ(catalog->Compact(), S_OK);
    EXPECT_EQ(cattest::ReadFile(*catalog, L"a"), "1");
    ASSERT_TRUE(cattest::WriteFile(*catalog, L"b", "2"));
    // Changes must still be noticed after the compaction, or the next save would miss them.
    EXPECT_TRUE(catalog->IsModified());
    EXPECT_EQ(cattest::ReadFile(*catalog, L"b"), "2");
}

TEST_F(AppStorageModule, StoragesAnswerTheirInterfacesAndNeedAnAttachedModule)
{
    Storage s;
    ASSERT_EQ(module->OpenStorage(L"scanprofiles", s), S_OK);
    std::shared_ptr<void> out;
    EXPECT_TRUE(s->QueryInterface(IID_CVQStorageI, out));
    // A void pointer can be cast back only to the type it was made from, so the address must be
    // that of the CVQStorageI part.
    EXPECT_EQ(out.get(), static_cast<void*>(static_cast<CVQStorageI*>(s.get())));
    // The storage tree of the file names no disk path.
    EXPECT_FALSE(s->QueryInterface(IID_CVQFSBindableStorageI, out));
    ASSERT_EQ(catalog->Close(), S_OK);
    // The test still holds the module, but closing the catalogue has detached it.
    EXPECT_EQ(module->OpenStorage(L"scanprofiles", s), E_UNEXPECTED);
}

TEST_F(AppStorageModule, StorageOutlivingItsModuleStillWorks)
{
    // A second module over the same file, made by the factory outside the catalogue.
    std::shared_ptr<CVQCatalog> owner;
    dbtest::TempDir other;
    const std::wstring otherPath = other.File("other.vqdb");
    SCatFileInfo info;
    CatFileOpenOrCreate(otherPath, info, true);
    // This catalogue has a file of its own and serves only as the one the module is attached to.
    ASSERT_EQ(CVQCatalog::CreateCatalogFile(other.File("owner.vqdb"), owner), S_OK);
    CVQCatModulePtr made;
    ASSERT_EQ(CCMFactoryAppStgImpl().CreateModule(info.workspace, info.fileMgr, owner, made), S_OK);
    auto appStg = VQQueryInterface<CVQCatModuleAppStgI>(made, IID_CVQCatModuleAppStgI);
    ASSERT_NE(appStg, nullptr);
    Storage unattached;
    // Fresh from the factory the module has no catalogue yet, so it refuses until Attach.
    EXPECT_EQ(appStg->OpenStorage(L"x", unattached), E_UNEXPECTED);
    ASSERT_EQ(made->Attach(owner), S_OK);
    Storage s;
    ASSERT_EQ(appStg->OpenStorage(L"x", s), S_OK);
    // Both pointers lead to the same module, so both must go. From here the test reaches the file
    // through the storage alone.
    appStg.reset();
    made.reset();

    std::shared_ptr<CVQFileI> f;
    ASSERT_EQ(Open(s, L"file", VQSTG_CREATE_NEW, &f), S_OK);
    EXPECT_EQ(f->Write("abc", 3, nullptr), S_OK);
    f.reset(); // written back when closed
    ASSERT_EQ(Open(s, L"file", VQSTG_OPEN_EXISTING, &f), S_OK);
    // The fourth byte stays zero and ends the three bytes read as a string.
    char text[4] = {};
    DWORD read = 0;
    EXPECT_EQ(f->Read(text, 3, &read), S_OK);
    EXPECT_STREQ(text, "abc");
}

} // namespace
