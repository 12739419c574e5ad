/*
 * Checks how description lists and notes files found in folders reach the catalogue when the
 * service processes items. Tests write files to a temporary drive, make items below one catalogue
 * entry and process parents first, because a folder's processing leaves the parsed descriptions in
 * its element's contexts, from which the children's elements inherit. Descriptions are read back
 * from an item attribute, notes from the notes module, which must be loaded before processing or
 * no note is stored. The service and its options live in the fixture, so an option set in a test
 * holds for the steps after it.
 */
#include "scan/descriptions/CScanCntxDescRetvImpl.h"
#include "scan/base/SScanParams.h"
#include "scan/origins/SScanRootInfo.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "scan/services/CVQScanSvcDescRetrieverImpl.h"
#include "scan/startup/CoreObjectsStartup.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/scan/CScanTaskTestDouble.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"

#include "model/attributes/CVQISAttrBLOB.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImpl.h"
#include "model/origins/CVQInfOriginFSImpl.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/archive/VQArchive.h"
#include "core/resources/VQResources.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace VQScan;
namespace fs = std::filesystem;

namespace {

using Svc = CVQScanSvcDescRetrieverImpl;

// A drive (a temporary folder standing for a mount point) catalogued as one entry of a new
// catalogue; items are made below it as a scan makes them, and each is handed to the
// service in an element that inherits its parent's contexts, as the scan's tasks do.
class CVQScanSvcDescRetrieverImplTest : public ::testing::Test {
protected:
    static constexpr DWORD kSerial = 0x1234ABCD;

    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        // The static makes the start run once per process, even if the suite is set up again; the
        // resource folder above is set each time because the teardown clears it.
        static const bool started = InitCoreObjects(std::make_shared<CRKGetPasswordNoUIImpl>());
        ASSERT_TRUE(started);
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void SetUp() override
    {
        // Path, label and serial are the same as in the origin record stored in the entry below,
        // so that the entry and the mounted drive describe one medium.
        volumes.SetDrive({drive.WPath(), L"DISC", kSerial});
        ASSERT_EQ(CVQCatalog::CreateNew(files.WPath("desc.vqdb"), catalog), S_OK);
        CVQISPtr root;
        ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        // The empty name leaves the entry without an "SDARPart"; only the items below it carry a
        // path part.
        entry = NewItem(root, L"", L"DrvFSDirectory");
        auto impl = std::dynamic_pointer_cast<CVQISImpl>(entry);
        impl->SetAccCode(L"AccFS");
        // The origin is kept in the item as serialized bytes, so it is written to a buffer first
        // and then wrapped in a BLOB attribute.
        std::vector<BYTE> buffer;
        std::size_t size = 0;
        SaveBufSerializable(CVQInfOriginFSImpl(kSerial, 3, drive.WPath() + L"/", L"DISC"), buffer, size);
        auto record = std::make_shared<CVQISAttrBLOB>(L"SDAInfOr");
        record->SetData(buffer.data(), static_cast<std::uint32_t>(size));
        ASSERT_TRUE(impl->PutAttribute(record));
        entryElement = ElementOf(entry, nullptr);
    }
    void TearDown() override
    {
        // GoogleTest calls this even after a fatal failure in SetUp, when there may be no
        // catalogue yet.
        if (catalog)
            catalog->Close();
    }

    // Makes a new item at each call, even for a name used before, so a test can ask for the same
    // name again without meeting an earlier result. It uses EXPECT because the ASSERT macros need
    // a function that returns void.
    CVQISPtr NewItem(const CVQISPtr& parent, const std::wstring& name, const wchar_t* driver)
    {
        CVQISPtr item;
        EXPECT_EQ(catalog->GetISModule()->CreateIS(item), S_OK);
        auto impl = std::dynamic_pointer_cast<CVQISImpl>(item);
        EXPECT_TRUE(SUCCEEDED(AttachISPD(*impl, GetISPDPool().GetByName(driver))));
        if (!name.empty())
            PutISStringAttr(*impl, L"SDARPart", name);
        EXPECT_TRUE(parent->AddChild(item));
        return item;
    }
    // The element of the item's task: a child of the parent's element (nullptr: a root).
    SScanQueueElement ElementOf(const CVQISPtr& item, const SScanQueueElement* parent)
    {
        auto task = std::make_shared<CScanTaskTestDouble>(item);
        SetTaskIds(*task, queue, parent ? parent->task->GetId() : 0);
        // A root starts with an empty context holder of its own; any other element gets its
        // contexts from the parent, so the parent has to be processed before this call if its
        // lists are to count.
        if (!parent)
            return SScanQueueElement{task, std::make_shared<CScanCntxHolder>(), &queue};
        SScanQueueElement element;
        InheritContexts(element, *parent, queue, task);
        return element;
    }
    // A folder below the parent's item, processed as the scan processes it.
    SScanQueueElement Folder(const SScanQueueElement& parent, const std::wstring& name)
    {
        CVQISPtr parentItem;
        EXPECT_EQ(parent.task->GetIS(parentItem), S_OK);
        SScanQueueElement element = ElementOf(NewItem(parentItem, name, L"DrvFSDirectory"), &parent);
        // The element is passed as const, yet its contexts are reached through a pointer, so what
        // the service adds there is in the element returned to the caller.
        EXPECT_EQ(Process(element), S_OK);
        return element;
    }
    // A file below the parent's item, processed; its description, if any.
    std::optional<std::wstring> FileDescription(const SScanQueueElement& parent, const std::wstring& name)
    {
        CVQISPtr parentItem;
        EXPECT_EQ(parent.task->GetIS(parentItem), S_OK);
        const CVQISPtr file = NewItem(parentItem, name, L"DrvFSGenericFile");
        // S_OK is expected whether or not a description is found: an unlisted file is no error.
        EXPECT_EQ(Process(ElementOf(file, &parent)), S_OK);
        return Description(file);
    }
    // The item's "SDADesc"; none while it is null.
    static std::optional<std::wstring> Description(const CVQISPtr& item)
    {
        CVQISAttributePtr attr;
        // A missing attribute and a null one both count as no description, while an empty text
        // would still be a value.
        if (!item->GetAttribute(L"SDADesc", attr) || !attr || attr->IsNull())
            return std::nullopt;
        return GetISStringAttr(item, L"SDADesc");
    }
    HRESULT Process(const SScanQueueElement& element) { return service.Process(element, queue, 0, params); }
    static CVQISPtr ItemOf(const SScanQueueElement& element)
    {
        CVQISPtr item;
        EXPECT_EQ(element.task->GetIS(item), S_OK);
        return item;
    }
    // Loads the module at the first call and finds it loaded later. Tests call it before
    // processing just for that effect, as the service stores notes only when the module is there.
    CVQCatModuleISNotesPtr Notes()
    {
        CVQCatModulePtr module;
        if (!catalog->GetModule(GUID_CM_ISNotes, &module)) {
            EXPECT_EQ(catalog->LoadModule(GUID_CM_ISNotes), S_OK);
            EXPECT_TRUE(catalog->GetModule(GUID_CM_ISNotes, &module));
        }
        return std::dynamic_pointer_cast<CVQCatModuleISNotesI>(module);
    }
    std::vector<std::wstring> NoteTexts(const CVQISPtr& item)
    {
        std::vector<CVQISNotePtr> notes;
        // The query must succeed for an item without notes too; the list is then empty.
        EXPECT_TRUE(Notes()->GetISNotes(item->GetID(), notes));
        std::vector<std::wstring> texts;
        for (const CVQISNotePtr& note : notes)
            texts.push_back(note->GetText());
        return texts;
    }
    // Applies a set holding this one value; options set by earlier calls keep theirs, which the
    // test with both kinds off relies on. The assertion leaves only this function, so the test
    // itself goes on after a failure.
    void SetOption(PropID id, const PropValue& value)
    {
        auto options = std::make_shared<CVQPropSetImpl>();
        options->SetValue(id, value);
        ASSERT_TRUE(service.ApplyProps(options));
    }

    // Members are destroyed in reverse order, so both folders outlive the catalogue, whose file
    // lies in the second one.
    ScopedTempDir drive;
    ScopedTempDir files;
    CVolumeServiceTestDouble volumes;
    std::shared_ptr<CVQCatalog> catalog;
    CScanTaskQueue queue;
    SScanParams params;
    CVQScanSvcDescRetrieverImpl service;
    CVQISPtr entry;
    SScanQueueElement entryElement;
};

TEST_F(CVQScanSvcDescRetrieverImplTest, DescriptionListsDescribeTheFilesOfTheirFolder)
{
    // One line for each case of the format: a quoted name with a blank in it, several blanks
    // before the text, a name without text, a quote that is never closed, a blank line, and a name
    // that the second list has as well.
    drive.Write("dir/descript.ion", "\"with space.txt\"  Quoted name\r\n"
                                    "plain.txt   Several blanks\r\n"
                                    "lonely.txt\r\n"
                                    "\"unmatched.txt text\r\n"
                                    "   \r\n"
                                    "FIRST.txt From descript.ion\r\n");
    drive.Write("dir/files.bbs", "first.TXT From files.bbs\n"
                                 "bbs.txt Only in files.bbs\n");
    // Here "con" can be created as an ordinary file, so device.txt would get a description if the
    // name were not left out.
    drive.Write("dir/con", "device.txt Never read\n");
    // Blanks around the names, an empty entry and a device name: only the real lists count.
    SetOption(Svc::kOptListNames, std::wstring(L" descript.ion ;; con , files.bbs "));

    const SScanQueueElement dir = Folder(entryElement, L"dir");
    // None of these files exists on the drive: a description depends on the item's name alone.
    // Names match in any case, and for first.txt the list named earlier in the option wins, so
    // "From descript.ion" is expected and not "From files.bbs".
    const std::pair<const wchar_t*, std::optional<std::wstring>> cases[] = {
        {L"with space.txt", L"Quoted name"},
        {L"plain.txt", L"Several blanks"},
        {L"PLAIN.TXT", L"Several blanks"},
        {L"lonely.txt", std::nullopt},
        {L"unmatched.txt", std::nullopt},
        {L"first.txt", L"From descript.ion"},
        {L"bbs.txt", L"Only in files.bbs"},
        {L"device.txt", std::nullopt},
        {L"unlisted.txt", std::nullopt},
    };
    for (const auto& [name, description] : cases)
        EXPECT_EQ(FileDescription(dir, name), description) << qbwin::WideToUtf8(name);
    // The folder itself is described by its parent's lists, and the entry has none.
    EXPECT_EQ(Description(ItemOf(dir)), std::nullopt);
}

TEST_F(CVQScanSvcDescRetrieverImplTest, ASubfolderWithoutListsInheritsItsParentsMap)
{
    // A list describes folders as well as files: "sub" and "own" are folders here.
    drive.Write("dir/descript.ion", "sub The subfolder\n"
                                    "inner.txt From the parent\n"
                                    "own The other subfolder\n");
    drive.Write("dir/sub/inner.txt", "");
    drive.Write("dir/own/descript.ion", "inner.txt From its own list\n");

    const SScanQueueElement dir = Folder(entryElement, L"dir");
    const SScanQueueElement sub = Folder(dir, L"sub");
    // Processed before the files of "sub" are asked for, so the checks below also show that the
    // list of "own" does not reach its sibling.
    const SScanQueueElement own = Folder(dir, L"own");
    EXPECT_EQ(Description(ItemOf(sub)), L"The subfolder");
    EXPECT_EQ(FileDescription(sub, L"inner.txt"), L"From the parent");
    // "deeper" is not on the drive and has no list, so the map of "dir" has to pass through two
    // levels.
    EXPECT_EQ(FileDescription(Folder(sub, L"deeper"), L"inner.txt"), L"From the parent");
    EXPECT_EQ(FileDescription(own, L"inner.txt"), L"From its own list");
    // The own list replaced the inherited context rather than adding a second one.
    std::size_t contexts = 0;
    // A match adds 1 and a null result 0; the inherited context kept beside the folder's own would
    // give 2.
    for (const CScanCntxPtr& context : own.contexts->contexts)
        contexts += VQQueryInterface<CScanCntxDescRetvImpl>(context, IID_CScanCntxDescRetv) != nullptr;
    EXPECT_EQ(contexts, 1u);
}

TEST_F(CVQScanSvcDescRetrieverImplTest, AFolderIsLookedIntoOnlyWhenItsListingNamesAFileInAnyCase)
{
    drive.Write("dir/a.txt", "a");
    Notes();
    CVQISPtr entry;
    ASSERT_EQ(entryElement.task->GetIS(entry), S_OK);
    // Folder() would process the item at once, but here the listing has to come first.
    const SScanQueueElement dir = ElementOf(NewItem(entry, L"dir", L"DrvFSDirectory"), &entryElement);
    // Lists the folder as the scan does. The nested elements are dropped, since the test needs
    // only what the listing leaves behind for the service.
    const auto list = [&] {
        NestedElementArray nested;
        ASSERT_EQ(GetISPDPool().GetByName(L"DrvFSDirectory")->ScanChildrenInfo(dir, params, nested), S_OK);
    };

    // Made after the folder was listed: the listing decides, the folder is not looked into.
    list();
    drive.Write("dir/file_id.diz", "Late\r\n");
    EXPECT_EQ(Process(dir), S_OK);
    EXPECT_TRUE(NoteTexts(ItemOf(dir)).empty());
    // Listed in another case than the configured one: looked into (a medium may not tell
    // cases apart).
    ASSERT_TRUE(std::filesystem::remove(drive.Path() / "dir/file_id.diz"));
    // The listing still dates from before this file, so it is made again before the folder is
    // processed.
    drive.Write("dir/FILE_ID.DIZ", "Upper\r\n");
    list();
    EXPECT_EQ(Process(dir), S_OK);
    // The line end CR LF of the file is a single LF in the note.
    EXPECT_EQ(NoteTexts(ItemOf(dir)), std::vector<std::wstring>{L"Upper\n"});
}

TEST_F(CVQScanSvcDescRetrieverImplTest, ANotesFileBecomesOneNoteOfItsFolder)
{
    // Two lines of cp437 box drawing, as such files are framed.
    drive.Write("dir/file_id.diz", "\xC9\xCD\xCD\xBB\r\n\xC8\xCD\xCD\xBC\r\n");
    // An empty notes file still gives a note, one with an empty text.
    drive.Write("empty/file_id.diz", "");
    drive.Write("upper/FILE_ID.DIZ", "DOS names\r\n");
    Notes();

    const SScanQueueElement dir = Folder(entryElement, L"dir");
    // Each cp437 byte becomes its Unicode character: C9 CD CD BB turns into 2554 2550 2550 2557,
    // and each CR LF into LF.
    const std::vector<std::wstring> expected = {L"\u2554\u2550\u2550\u2557\n\u255A\u2550\u2550\u255D\n"};
    EXPECT_EQ(NoteTexts(ItemOf(dir)), expected);
    EXPECT_EQ(NoteTexts(ItemOf(Folder(entryElement, L"empty"))), std::vector<std::wstring>{L""});
    // Unlike in the test above, this folder was never listed, and the upper-case name is still
    // found.
    EXPECT_EQ(NoteTexts(ItemOf(Folder(entryElement, L"upper"))), std::vector<std::wstring>{L"DOS names\n"});

    // Scanned again: the note is there already. A user's note of another text stays.
    CVQISNotePtr user;
    // The call hands back the new note, which gets its text afterwards and is then written back
    // with UpdateISNote.
    ASSERT_TRUE(Notes()->AddISNote(ItemOf(dir)->GetID(), user));
    user->SetText(L"Mine");
    ASSERT_TRUE(Notes()->UpdateISNote(user));
    EXPECT_EQ(Process(dir), S_OK);
    // The file's note and the user's one; a third would mean that the second pass stored the same
    // text again.
    EXPECT_EQ(NoteTexts(ItemOf(dir)).size(), 2u);
    // A changed file is a new text.
    drive.Write("dir/file_id.diz", "Changed\n");
    EXPECT_EQ(Process(dir), S_OK);
    // The note with the old text is kept beside the new one: box drawing, "Mine" and "Changed"
    // make 3.
    EXPECT_EQ(NoteTexts(ItemOf(dir)).size(), 3u);
}

TEST_F(CVQScanSvcDescRetrieverImplTest, WithoutTheNotesModuleNothingIsStored)
{
    drive.Write("dir/file_id.diz", "Text\n");
    // Folder() expects S_OK, so the absent module must not turn into an error of the item.
    const SScanQueueElement dir = Folder(entryElement, L"dir");
    // Reading the notes loads the module only now, after the folder was processed.
    EXPECT_TRUE(NoteTexts(ItemOf(dir)).empty());
}

TEST_F(CVQScanSvcDescRetrieverImplTest, BothKindsOffTouchNothing)
{
    drive.Write("dir/descript.ion", "a.txt Text\n");
    drive.Write("dir/file_id.diz", "Text\n");
    SetOption(Svc::kOptTakeDescriptions, false);
    SetOption(Svc::kOptTakeNotes, false);
    Notes();
    // Made by hand because Folder() expects S_OK, while a service with both kinds off answers
    // S_FALSE. The same element is processed again below under other options.
    CVQISPtr dirItem = NewItem(entry, L"dir", L"DrvFSDirectory");
    const SScanQueueElement dir = ElementOf(dirItem, &entryElement);
    EXPECT_EQ(Process(dir), S_FALSE);
    EXPECT_TRUE(dir.contexts->contexts.empty());
    EXPECT_TRUE(NoteTexts(dirItem).empty());

    // Each kind alone.
    SetOption(Svc::kOptTakeNotes, true);
    EXPECT_EQ(Process(dir), S_OK);
    // Notes go to the catalogue, not to the contexts, so with notes alone there is nothing for
    // children to inherit.
    EXPECT_TRUE(dir.contexts->contexts.empty());
    EXPECT_EQ(NoteTexts(dirItem).size(), 1u);
    SetOption(Svc::kOptTakeNotes, false);
    SetOption(Svc::kOptTakeDescriptions, true);
    EXPECT_EQ(Process(dir), S_OK);
    EXPECT_EQ(FileDescription(dir, L"a.txt"), L"Text");
}

TEST_F(CVQScanSvcDescRetrieverImplTest, TheNameListsFollowTheOptionsOfEachScanAndEachSpaceItEnters)
{
    // Each folder holds both lists with a different text for a.txt, so the description tells which
    // list was read.
    drive.Write("one/descript.ion", "a.txt From descript.ion\n");
    drive.Write("one/my.lst", "a.txt From my list\n");
    drive.Write("two/descript.ion", "a.txt From descript.ion\n");
    drive.Write("two/my.lst", "a.txt From my list\n");
    drive.Write("three/descript.ion", "a.txt From descript.ion\n");
    drive.Write("three/my.lst", "a.txt From my list\n");
    drive.Write("three/file_id.diz", "Notes\n");
    Notes();
    const SScanRootInfo root;
    // Reads the options for the scan that follows; the empty root information is enough for it.
    ASSERT_EQ(service.Preprocess(root, kScanSvcModeAdd, params), S_OK);
    EXPECT_EQ(FileDescription(Folder(entryElement, L"one"), L"a.txt"), L"From descript.ion");

    // Changed in the service's own options between two scans (as its option page does): the
    // next scan reads them.
    const CVQPropSetPtr options = service.GetProps();
    options->SetValue(Svc::kOptListNames, PropValue(std::wstring(L"my.lst")));
    // Needed after the change above: the options set is read when a scan begins.
    ASSERT_EQ(service.Preprocess(root, kScanSvcModeAdd, params), S_OK);
    EXPECT_EQ(FileDescription(Folder(entryElement, L"two"), L"a.txt"), L"From my list");

    // A scan space's options applied within the scan count from the next item on.
    SetOption(Svc::kOptListNames, std::wstring(L"descript.ion"));
    // No Preprocess from here on: options handed over by ApplyProps take effect at once. Folder
    // "three" has a notes file and the module is loaded, so only this option keeps its notes
    // empty.
    SetOption(Svc::kOptTakeNotes, false);
    const SScanQueueElement three = Folder(entryElement, L"three");
    EXPECT_EQ(FileDescription(three, L"a.txt"), L"From descript.ion");
    EXPECT_TRUE(NoteTexts(ItemOf(three)).empty());
    SetOption(Svc::kOptTakeDescriptions, false);
    // Both kinds are off by now. The folder is not on the drive, but that alone would give S_OK,
    // so S_FALSE comes from the options.
    EXPECT_EQ(Process(ElementOf(NewItem(entry, L"four", L"DrvFSDirectory"), &entryElement)), S_FALSE);
}

TEST_F(CVQScanSvcDescRetrieverImplTest, AListedFileThatCannotBeReadIsTheItemsError)
{
    // Neither a folder nor a FIFO is opened as a file (nobody writes to the FIFO: opening
    // it for reading would block the scan).
    fs::create_directories(drive.Path() / "dir/descript.ion");
    fs::create_directories(drive.Path() / "fifo");
    ASSERT_EQ(::mkfifo((drive.Path() / "fifo/file_id.diz").c_str(), 0644), 0);
    Notes();
    for (const wchar_t* name : {L"dir", L"fifo"}) {
        // Made without Folder(), which would report the expected failure as an error of the test.
        const SScanQueueElement element = ElementOf(NewItem(entry, name, L"DrvFSDirectory"), &entryElement);
        EXPECT_TRUE(FAILED(Process(element))) << qbwin::WideToUtf8(name);
        EXPECT_TRUE(NoteTexts(ItemOf(element)).empty());
    }
    // A folder that is gone: nothing to read, no error.
    const SScanQueueElement gone = ElementOf(NewItem(entry, L"gone", L"DrvFSDirectory"), &entryElement);
    EXPECT_EQ(Process(gone), S_OK);
}

TEST_F(CVQScanSvcDescRetrieverImplTest, ASwitchableServiceWithFourOptions)
{
    EXPECT_EQ(std::wstring(service.GetName()), L"SS_DescRtrv");
    EXPECT_EQ(service.GetVersion(), 0x0100);
    EXPECT_TRUE(service.HasPreprocess()); // reads the options once per scan
    const CVQPropSetPtr defaults = service.GetDefaultProps();
    // All start as false although true is expected, so a value that is never written shows up.
    bool configurable = false, switchable = false, descriptions = false, notes = false;
    std::wstring lists, notesFiles, displayName;
    ASSERT_TRUE(defaults->GetValueBool(kCOPropConfigurable, configurable));
    ASSERT_TRUE(defaults->GetValueBool(kCOPropSwitchable, switchable));
    EXPECT_TRUE(configurable && switchable);
    ASSERT_TRUE(defaults->GetValueString(Svc::kOptListNames, lists));
    ASSERT_TRUE(defaults->GetValueString(Svc::kOptNotesNames, notesFiles));
    ASSERT_TRUE(defaults->GetValueBool(Svc::kOptTakeDescriptions, descriptions));
    ASSERT_TRUE(defaults->GetValueBool(Svc::kOptTakeNotes, notes));
    // These defaults are what the tests above work with when they set no names of their own.
    EXPECT_EQ(lists, L"descript.ion;files.bbs;00index.txt");
    EXPECT_EQ(notesFiles, L"file_id.diz");
    EXPECT_TRUE(descriptions && notes);
    ASSERT_TRUE(defaults->GetValueString(kCOPropDisplayName, displayName));
    EXPECT_FALSE(displayName.empty());
}

} // namespace
