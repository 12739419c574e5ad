/*
 * Takes descriptions and notes from list files lying in a scanned container and attaches them to
 * catalogue items. _Process first describes the item itself from a description context set further
 * up, then opens the item as a container and reads its listed files. Description lists are merged
 * into one map, which becomes a context on the element for the container's children; notes files
 * go to the notes module as notes of the container. What to look for comes from an immutable
 * SNameLists snapshot in m_names, guarded by m_namesLock, replaced by Preprocess, dropped by
 * ApplyProps and refilled on demand by NameLists.
 */
#include "scan/services/CVQScanSvcDescRetrieverImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/descriptions/CScanCntxDescRetvImpl.h"
#include "scan/descriptions/DescriptionFiles.h"
#include "scan/queue/ScanQueueHelpers.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"

#include "model/collections/ISDriverLookups.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "core/text/VQStrHelpers.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace VQScan {

namespace {

constexpr PropID kDescOptionIds[] = {CVQScanSvcDescRetrieverImpl::kOptListNames, CVQScanSvcDescRetrieverImpl::kOptNotesNames,
                                 CVQScanSvcDescRetrieverImpl::kOptTakeDescriptions,
                                 CVQScanSvcDescRetrieverImpl::kOptTakeNotes};

// An option that cannot be read counts as off: both the call's result and the value it delivers
// must be true.
bool OptionOn(const CVQPropSetI& options, PropID id)
{
    bool on = false;
    return options.GetValueBool(id, on) && on;
}

std::wstring OptionText(const CVQPropSetI& options, PropID id)
{
    // The result of GetValueString is ignored; where it leaves text untouched, the caller gets an
    // empty string.
    std::wstring text;
    options.GetValueString(id, text);
    return text;
}

// The element of the storage that a configured name stands for: the name itself, else
// its upper-case form (as DOS-era media show such files on a case-sensitive system);
// false when the storage has neither, or the name is a device name.
bool FindListedElement(CVQStorageI& storage, const std::wstring& name, std::wstring& element)
{
    // Checked before the storage is asked, so a configured device name is never looked up or
    // opened as a file.
    if (IsReservedDeviceName(name))
        return false;
    if (storage.GetElementInfo(name, 0, nullptr)) {
        element = name;
        return true;
    }
    std::wstring upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ToUpperCase);
    // The second lookup is made only when upper-casing changed something: "file_id.diz" is tried
    // again as "FILE_ID.DIZ", while a name already in capitals is asked for once. A mixed-case
    // element such as "File_Id.Diz" is found only if the storage itself ignores case.
    if (upper != name && storage.GetElementInfo(upper, 0, nullptr)) {
        element = std::move(upper);
        return true;
    }
    return false;
}

// Whether the element's folder may hold an element of one of the names: false only when its
// driver listed the folder and no entry carries one of them in any case (so that a folder
// without description files is not looked at again).
bool MayHoldListedElement(const SScanQueueElement& element, const CVQISPtr& item,
                          const std::vector<std::wstring>& names)
{
    const SScanElementMemo& memo = element.memo.Get();
    // The memo speaks only for the item it was listed for. With no item or another item's listing
    // nothing is known, so the answer must be true and the container gets opened.
    if (!item || memo.listedItem != item)
        return true;
    // Ignoring case entirely is wider than the two spellings FindListedElement tries, so a match
    // here only means that opening the container is worthwhile; the real lookup still decides.
    const auto sameIgnoringCase = [](const std::wstring& a, const std::wstring& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
                   return x == y || std::towlower(x) == std::towlower(y);
               });
    };
    return std::any_of(names.begin(), names.end(), [&](const std::wstring& name) {
        return std::any_of(memo.listedNames.begin(), memo.listedNames.end(),
                           [&](const std::wstring& listed) { return sameIgnoringCase(listed, name); });
    });
}

// The element named in the options, opened for reading; a failure is thrown.
std::shared_ptr<CVQFileI> OpenListedFile(CVQStorageI& storage, const std::wstring& element)
{
    std::shared_ptr<CVQFileI> file;
    ThrowIfFailed(storage.CreateFile(element, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file));
    VQVerifyNotNull(file);
    return file;
}

// The notes module of the item's catalogue when the catalogue has it loaded.
CVQCatModuleISNotesPtr FindNotesModule(const CVQISPtr& item)
{
    // The item must not be null here, as it is dereferenced at once. Every later link may be
    // missing (no such module type, no catalogue, no notes module) and then gives null.
    const auto items = std::dynamic_pointer_cast<CVQCatModuleISImpl>(item->GetModule());
    const std::shared_ptr<CVQCatalog> catalog = items ? items->GetCatalog() : nullptr;
    CVQCatModulePtr module;
    if (!catalog || !catalog->GetModule(GUID_CM_ISNotes, &module))
        return nullptr;
    return std::dynamic_pointer_cast<CVQCatModuleISNotesI>(module);
}

// A note of that text for the item, unless the item has one already (a rescan).
void AddNoteOnce(CVQCatModuleISNotesI& notes, std::uint64_t itemId, const std::wstring& text)
{
    std::vector<CVQISNotePtr> existing;
    VQVerify(notes.GetISNotes(itemId, existing));
    // Texts are compared exactly. If a notes file has changed since the last scan, its new text is
    // added as a further note and the earlier one stays.
    if (std::any_of(existing.begin(), existing.end(),
                    [&text](const CVQISNotePtr& note) { return note && note->GetText() == text; }))
        return;
    CVQISNotePtr note;
    // The note is created first and filled afterwards; UpdateISNote then hands the module the note
    // with its text.
    VQVerify(notes.AddISNote(itemId, note));
    VQVerifyNotNull(note);
    note->SetText(text);
    VQVerify(notes.UpdateISNote(note));
}

} // namespace

// 0x0100 stands for version 1.0. No text ids are passed to the base here, so GetObjectTexts loads
// the two strings itself.
CVQScanSvcDescRetrieverImpl::CVQScanSvcDescRetrieverImpl()
    : CVQScanSvcBaseImpl(kName, 0x0100, L"CVQScanSvcDescRetrieverImpl::Process")
{
}

bool CVQScanSvcDescRetrieverImpl::GetOptionIDs(const PropID*& ids, std::size_t& count)
{
    // The caller receives a pointer to a static array, which stays valid for the whole run and
    // must not be freed.
    ids = kDescOptionIds;
    count = std::size(kDescOptionIds);
    return true;
}

void CVQScanSvcDescRetrieverImpl::FillDefaultOptions(CVQPropSetI& props)
{
    props.SetValue(kOptListNames, PropValue(std::wstring(L"descript.ion;files.bbs;00index.txt")));
    props.SetValue(kOptNotesNames, PropValue(std::wstring(L"file_id.diz")));
    props.SetValue(kOptTakeDescriptions, PropValue(true));
    props.SetValue(kOptTakeNotes, PropValue(true));
}

void CVQScanSvcDescRetrieverImpl::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = true;
    switchable = true;
}

bool CVQScanSvcDescRetrieverImpl::GetObjectTexts(std::wstring& displayName, std::wstring& description)
{
    displayName = LoadResStringOrThrow(kDisplayNameId);
    description = LoadResStringOrThrow(kDescriptionId);
    return true;
}

HRESULT CVQScanSvcDescRetrieverImpl::Preprocess(const SScanRootInfo&, LONG, const SScanParams&)
{
    // The options may have changed since the last scan, the service's own set directly.
    std::shared_ptr<const SNameLists> names = ReadNameLists();
    // The options are read before the lock is taken, so the lock covers just the pointer swap.
    // Items still working with the previous snapshot keep it alive through their own shared_ptr.
    const std::lock_guard guard(m_namesLock);
    m_names = std::move(names);
    return S_OK;
}

bool CVQScanSvcDescRetrieverImpl::ApplyProps(const CVQPropSetPtr& props)
{
    // The base must take the new options before the snapshot is dropped; in the reverse order
    // another thread could call NameLists in between and keep the old options. The snapshot is
    // dropped whatever the base returns.
    const bool applied = CVQScanSvcBaseImpl::ApplyProps(props);
    const std::lock_guard guard(m_namesLock);
    m_names.reset();
    return applied;
}

std::shared_ptr<const CVQScanSvcDescRetrieverImpl::SNameLists> CVQScanSvcDescRetrieverImpl::NameLists()
{
    {
        const std::lock_guard guard(m_namesLock);
        if (m_names)
            return m_names;
    }
    // Read without holding the lock, so several threads may do this at once. The first to finish
    // stores its snapshot; the others leave that one in place and use their own for the current
    // item.
    std::shared_ptr<const SNameLists> names = ReadNameLists();
    const std::lock_guard guard(m_namesLock);
    if (!m_names)
        m_names = names;
    return names;
}

std::shared_ptr<const CVQScanSvcDescRetrieverImpl::SNameLists> CVQScanSvcDescRetrieverImpl::ReadNameLists()
{
    const CVQPropSetPtr options = GetProps();
    VQVerifyNotNull(options);
    auto names = std::make_shared<SNameLists>();
    names->descriptions = OptionOn(*options, kOptTakeDescriptions);
    names->notes = OptionOn(*options, kOptTakeNotes);
    if (names->descriptions) {
        // With the default options lists becomes "descript.ion", "files.bbs", "00index.txt",
        // notesFiles becomes "file_id.diz", and wanted holds all four. A kind that is off leaves
        // its list empty and adds nothing to wanted.
        TokenizeToVector(OptionText(*options, kOptListNames), L";,", names->lists);
        names->wanted = names->lists;
    }
    if (names->notes) {
        TokenizeToVector(OptionText(*options, kOptNotesNames), L";,", names->notesFiles);
        names->wanted.insert(names->wanted.end(), names->notesFiles.begin(), names->notesFiles.end());
    }
    return names;
}

HRESULT CVQScanSvcDescRetrieverImpl::_Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                                              const SScanParams& params)
{
    (void)queue;
    (void)mode;
    (void)params;
    // One snapshot serves the whole item, so options applied meanwhile cannot change the names
    // halfway through.
    const std::shared_ptr<const SNameLists> names = NameLists();
    if (!names->descriptions && !names->notes)
        return S_FALSE;
    const CVQISPtr item = GetScanElementIS(element);
    // Must come before ReadDescriptionLists, which puts this container's own list into
    // element.contexts: the item is described by a list from above it, not by the one inside it.
    if (names->descriptions)
        ApplyDescription(element, item);
    CVQISPDPtr container;
    if (!FindContainerISPD(item, &container) || !container)
        return S_OK;
    // Spares opening the container when its listing already shows none of the wanted names.
    if (!MayHoldListedElement(element, item, names->wanted))
        return S_OK;
    // Declared before storage and therefore released after it; both stay in scope until the reads
    // below are done.
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQStorageI> storage;
    if (FAILED(container->OpenContainerStorage(element, accessor, storage)) || !storage)
        return S_OK;
    if (names->descriptions)
        ReadDescriptionLists(element, *storage, names->lists);
    if (names->notes)
        ReadNotesFiles(item, *storage, names->notesFiles);
    return S_OK;
}

void CVQScanSvcDescRetrieverImpl::ApplyDescription(const SScanQueueElement& element, const CVQISPtr& item)
{
    const auto context = FindDescriptionContext(element.contexts);
    std::wstring part;
    std::wstring description;
    // The order of the tests matters: part is filled by the attribute lookup before Lookup uses it
    // as the key. Without a context, a part name or an entry, the item keeps its attributes as
    // they are.
    if (!context || !FindISStringAttr(item, L"SDARPart", part) || !context->Lookup(part, description))
        return;
    const auto target = std::dynamic_pointer_cast<CVQISImpl>(item);
    VQVerifyNotNull(target);
    PutISStringAttr(*target, L"SDADesc", description);
}

void CVQScanSvcDescRetrieverImpl::ReadDescriptionLists(const SScanQueueElement& element, CVQStorageI& storage,
                                                       const std::vector<std::wstring>& lists)
{
    CDescriptionMapPtr map;
    std::wstring found;
    for (const std::wstring& name : lists) {
        if (!FindListedElement(storage, name, found))
            continue;
        // The map is made on the first list found, and all lists are read into it in the order of
        // the option.
        if (!map)
            map = std::make_shared<CDescriptionMap>();
        ReadDescriptionList(*OpenListedFile(storage, found), *map);
    }
    // An empty map is not installed, so that it cannot replace a context the children would
    // otherwise inherit.
    if (!map || map->empty())
        return;
    VQVerifyNotNull(element.contexts);
    ReplaceOrAddContext(*element.contexts, std::make_shared<CScanCntxDescRetvImpl>(map), IID_CScanCntxDescRetv);
}

void CVQScanSvcDescRetrieverImpl::ReadNotesFiles(const CVQISPtr& item, CVQStorageI& storage,
                                                 const std::vector<std::wstring>& files)
{
    std::wstring found;
    for (const std::wstring& name : files) {
        if (!FindListedElement(storage, name, found))
            continue;
        // The file is read before the module is looked up, so a read failure ends the step even
        // when the catalogue has no notes module. The temporary file pointer lasts until
        // ReadNotesText returns.
        const std::wstring text = ReadNotesText(*OpenListedFile(storage, found));
        if (const CVQCatModuleISNotesPtr module = FindNotesModule(item))
            AddNoteOnce(*module, item->GetID(), text);
    }
}

} // namespace VQScan
