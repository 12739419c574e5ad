/*
 * Copies selected catalogue items to a folder, one medium after another. The constructor replaces
 * items that have no origin by their children; Execute then walks each item with CollectFiles,
 * which sorts the files into one group per origin. Each group becomes a CCmdCopyOneOriginFiles
 * command, which finds its files on the medium or inside an archive and runs a CCmdCopyFileImpl
 * for each. The progress range is shared out by size twice, first among the groups and then among
 * the files of a group, with one common shift. Questions come back from the file copies through
 * Notify, which passes them to the sink and turns the answer into broken contexts for the file,
 * the medium or the whole operation.
 */
#include "services/commands/copy/CCmdCopyISFileImpl.h"

#include "services/commands/breakers/CVQWndBreaker.h"
#include "services/commands/copy/CCmdCopyFileImpl.h"
#include "services/commands/copy/CCmdMacroImpl.h"
#include "services/commands/copy/CopyFileCodes.h"
#include "services/commands/copy/CopyHelpers.h"
#include "services/commands/copy/ISFileOnMedia.h"

#include "model/access/ISAccessHelpers.h"
#include "model/access/ISLocate.h"
#include "model/access/ISPhysicalPath.h"
#include "model/attributes/CVQISAttrUInt64.h"
#include "model/collections/ISDriverLookups.h"
#include "model/displayfields/ISOriginTexts.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/ISParentChain.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/origins/CInfOriginsCol.h"
#include "model/origins/ISInfoOrigin.h"
#include "model/origins/InfOriginHelpers.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"
#include "core/text/VQStrHelpers.h"
#include "core/uicontext/CVQSharedProgressContainerI.h"
#include "core/uicontext/CVQUICntxExI.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"

using namespace VQCopy;

namespace {

constexpr const wchar_t* kPathPartAttr = L"SDARPart";
constexpr const wchar_t* kAliasAttr = L"SDAAls";
// Serial, label, drive kind and drive root: one group per volume.
constexpr DWORD kOriginPoolFlags = kCmpOriginSerial | kCmpOriginLabel | kCmpOriginDriveKind | kCmpOriginRoot;
// Folders made in the catalogue nest; a damaged catalogue must not recurse without end.
constexpr int kMaxExpandDepth = 256;

int CompareThenExact(const std::wstring& a, const std::wstring& b)
{
    // Names that differ just in case become neighbours but don't count as equal: for "a.txt" and
    // "A.txt" the first comparison gives 0 and the second decides.
    const int c = CompareNoCase(a, b);
    return c != 0 ? c : a.compare(b);
}

// The name a selected item is copied under: its path part; for a scan root (which has
// none) its alias, else the last component of its root path ("DISC" for a disc mounted at
// "/media/user/DISC/"), else the volume label.
std::wstring TopPartOf(const CVQISPtr& item)
{
    std::wstring part;
    if (FindISStringAttr(item, kPathPartAttr, part) && !part.empty())
        return part;
    if (FindISStringAttr(item, kAliasAttr, part) && !part.empty())
        return part;
    CVQInfOriginPtr origin;
    VQVerify(GetISInfoOrigin(item, origin));
    std::wstring root;
    origin->GetRootName(root);
    part = PathGetFileName(WithoutTrailingSeparator(root));
    // A volume mounted at "/" has no last component to offer, so its label is used.
    return part.empty() || part == L"/" ? origin->GetLabel() : part;
}

// The path parts of the items below top down to item (item's own part last).
std::vector<std::wstring> PartsBelow(const CVQISPtr& top, const CVQISPtr& item)
{
    // Collected from the item upwards and reversed at the end: for top/B/c.txt the list is c.txt,
    // B and is returned as B, c.txt. When item is top itself, the list is empty.
    std::vector<std::wstring> parts;
    CISChainGuard guard;
    for (CVQISPtr current = item; current->GetID() != top->GetID();) {
        guard.Visit(current->GetID());
        std::wstring part;
        FindISStringAttr(current, kPathPartAttr, part);
        parts.push_back(std::move(part));
        current = GetISParent(current);
        VQVerifyNotNull(current); // item is not below top
    }
    return {parts.rbegin(), parts.rend()};
}

// What the copy does with an item that is no file of a medium itself.
enum class EMemberCopy { Copy, InCopiedArchive, NoArchive };

// An item below a file that a direct medium reaches (an archive on a disc) is copied from
// it, unless the walk from top copies that archive file itself. shown: how the user sees
// the member, the archive's path and the member's path inside it ('/' between them all).
EMemberCopy MemberCopyOf(const CVQISPtr& item, const CVQISPtr& top, std::wstring& shown)
{
    CISChainGuard guard;
    // Tells whether top lies inside the archive. Take member x/y.txt of /d/a.zip: with top x, the
    // walk up meets x first and the result is Copy; with top /d or a.zip itself, the archive is
    // met first and the result is InCopiedArchive.
    bool topPassed = item->GetID() == top->GetID();
    std::wstring inside;
    FindISStringAttr(item, kPathPartAttr, inside);
    for (CVQISPtr current = GetISParent(item); current; current = GetISParent(current)) {
        guard.Visit(current->GetID());
        // Tested before topPassed is updated for this level, so an archive that is itself top
        // counts as copied whole.
        if (IsISDirectFile(current)) {
            std::wstring archive;
            GetISPhysicalPathChecked(current, nullptr, archive);
            shown = archive + L'/' + inside;
            return topPassed ? EMemberCopy::Copy : EMemberCopy::InCopiedArchive;
        }
        std::wstring part;
        FindISStringAttr(current, kPathPartAttr, part);
        // Each parent's part goes in front, so y.txt becomes x/y.txt before the archive's path is
        // added.
        inside = part + L'/' + inside;
        topPassed = topPassed || current->GetID() == top->GetID();
    }
    return EMemberCopy::NoArchive;
}

// The archive storages opened for the members of one medium: the last one is kept, so that
// the members of one folder of an archive open it once.
class CMemberStorages {
public:
    HRESULT Open(const CVQISPtr& member, std::shared_ptr<CVQFileI>& file)
    {
        const ULONGLONG parent = member->GetParentID();
        // The parent's id is the key of the kept storage. m_parent is looked at only when a
        // storage is open, so its starting value of 0 is never mistaken for a match.
        if (!m_storage || parent != m_parent) {
            // Both are released before the next archive is opened, the storage ahead of the
            // accessor it was opened with.
            m_storage.reset();
            m_accessor.reset();
            const HRESULT hr = OpenISMemberStorage(member, m_accessor, m_storage);
            if (FAILED(hr))
                return AsWin32(hr);
            m_parent = parent;
        }
        return AsWin32(OpenISMemberFile(member, m_storage, file));
    }

private:
    // The sink tells a Win32 failure in words; the archive's own codes become a read fault.
    static HRESULT AsWin32(HRESULT hr)
    {
        // Bits 16 to 28 hold the facility, and 7 is Win32. 0x80070005 gives 7 and passes
        // unchanged; 0x80004005 gives 0 and becomes a read fault.
        if (SUCCEEDED(hr) || ((static_cast<DWORD>(hr) >> 16) & 0x1FFF) == 7)
            return hr;
        return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
    }

    ULONGLONG m_parent = 0;
    // Declared before m_storage, so that it is destroyed after it.
    VQAcc::CAccessorPtr m_accessor;
    std::shared_ptr<CVQStorageI> m_storage;
};

std::uint64_t FileSizeOf(const CVQISPtr& item)
{
    // Gives the size recorded in the catalogue, or 0 when it is missing, null or of another type.
    // It serves to share out the progress range, so a wrong value doesn't change what is copied.
    CVQISAttributePtr attr;
    const auto size = item->GetAttribute(L"FileSize", attr) ? std::dynamic_pointer_cast<CVQISAttrUInt64>(attr) : nullptr;
    return size && !size->IsNull() ? size->GetValue() : 0;
}

// Upper bounds of consecutive shares of a progress range, the running sums of sizes.
template <typename Sizes>
std::vector<LONG> RunningBounds(const Sizes& sizes, int shift)
{
    // Sizes 10, 0 and 30 give the sums 10, 10 and 40 before scaling, so an empty file gets a share
    // of no width. The sum is scaled, not each size, so that rounding doesn't add up.
    std::vector<LONG> bounds;
    std::uint64_t sum = 0;
    for (std::uint64_t size : sizes) {
        sum += size;
        bounds.push_back(ToProgress(sum, shift));
    }
    return bounds;
}

} // namespace

bool CCmdCopyISFileImpl::SFileOrder::operator()(const SFileRecord& a, const SFileRecord& b) const
{
    // Two records are the same only when source and target both agree. A file selected alone and
    // again through its folder has two targets, such as x.txt and A/x.txt, and is copied to both.
    const int c = CompareThenExact(a.source, b.source);
    return c != 0 ? c < 0 : CompareThenExact(a.relativeTarget, b.relativeTarget) < 0;
}

CCmdCopyISFileImpl::CCmdCopyISFileImpl(const CVQISCol& items, std::wstring targetFolder, CCmdISAccessPtr access,
                                       CCopyFileErrorUII* sink, DWORD contextId)
    : m_targetFolder(std::move(targetFolder)), m_access(std::move(access)), m_sink(sink), m_contextId(contextId)
{
    VQVerifyNotNull(m_sink);
    // Runs in the constructor, so a catalogue nested too deeply throws to whoever creates the
    // command, not into the catch block of Execute.
    for (const CVQISPtr& item : items)
        AddExpanded(item, 0);
}

void CCmdCopyISFileImpl::AddExpanded(const CVQISPtr& item, int depth)
{
    if (!item)
        return;
    CVQInfOriginPtr origin;
    // An item with an origin is kept whole, and CollectFiles walks its tree later. Items without
    // one are replaced by their children, down to the first level that has an origin.
    if (GetISInfoOrigin(item, origin)) {
        m_items.AddUnique(item);
        return;
    }
    if (depth >= kMaxExpandDepth)
        throw CVQError(E_FAIL, L"The catalogue is damaged: its folders nest without end.");
    // The collection is held for the loop: the range of a temporary's contents would not be.
    const CVQISColExPtr children = GetISChildrenCol(item);
    for (const CVQISPtr& child : *children)
        AddExpanded(child, depth + 1);
}

bool CCmdCopyISFileImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    // Cleared first, so an unknown iid leaves the caller with null. Each cast goes to the
    // interface before the type is lost in void, since the bases of one object can lie at
    // different addresses.
    out.reset();
    if (iid == IID_CVQCommandI)
        out = std::static_pointer_cast<CVQCommandI>(shared_from_this());
    else if (iid == IID_CVQDoublePrgOperationI)
        out = std::static_pointer_cast<CVQDoublePrgOperationI>(shared_from_this());
    return out != nullptr;
}

void CCmdCopyISFileImpl::SetPrgListeners(const CVQProgressUIPtr& first, const CVQProgressUIPtr& second)
{
    // The first listener goes to the bars of the single files, the second to the overall bar.
    // Execute hands them on, so they must be set before it runs.
    m_first = first;
    m_second = second;
}

void CCmdCopyISFileImpl::CollectFiles(const CVQISPtr& top, CInfOriginsCol& pool, std::vector<SGroup>& groups)
{
    const bool topIsContainer = FindContainerISPD(top);
    CVQHorISTreeWalkerImpl walker;
    walker.Start(top, false);
    for (CVQISPtr item = walker.GetNext(); item; item = walker.GetNext()) {
        // Containers get no record of their own; their names reach the target through the relative
        // paths of the files below them.
        if (IsContainerAtLevel(item, 0))
            continue;
        SFileRecord record;
        // An item reached directly on a medium has a physical path; the others are sorted out by
        // MemberCopyOf.
        if (HasDirectAccessorUpChain(item, false)) {
            GetISPhysicalPathChecked(item, nullptr, record.source);
        } else {
            // Not on a medium as a file of its own: a member of an archive, or nothing that
            // a copy can read.
            const EMemberCopy how = MemberCopyOf(item, top, record.source);
            if (how == EMemberCopy::InCopiedArchive)
                continue; // it goes with its archive
            if (how == EMemberCopy::NoArchive)
                GetISPhysicalPath(item, nullptr, record.source);
            // The source must show the user something even when no path can be built, as it is the
            // name that goes with the question.
            if (record.source.empty())
                record.source = GetISDisplayName(item);
            // A file that can't be read still becomes a record, so that the user is told about it
            // instead of missing it later.
            if (how == EMemberCopy::Copy)
                record.member = item;
            else
                record.refused = HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
        }
        // A top item goes in under its own name. Below a container the container's name comes
        // first: b.txt in folder a of Docs becomes Docs/a/b.txt, but a/b.txt when top is no
        // container.
        if (item->GetID() == top->GetID()) {
            record.targetParts.push_back(TopPartOf(item));
        } else {
            if (topIsContainer)
                record.targetParts.push_back(TopPartOf(top));
            for (std::wstring& part : PartsBelow(top, item))
                record.targetParts.push_back(std::move(part));
        }
        // The parts stay in the record beside the joined path, because each one is checked alone
        // before the copy; a separator inside a part couldn't be told apart after joining.
        for (const std::wstring& part : record.targetParts) {
            if (!record.relativeTarget.empty())
                record.relativeTarget += L'/';
            record.relativeTarget += part;
        }
        record.size = FileSizeOf(item);
        SISOriginTexts texts;
        if (GetISOriginTexts(item, texts))
            record.displayName = texts.ownerName;

        CVQInfOriginPtr origin;
        VQVerify(GetISInfoOrigin(item, origin));
        CVQInfOriginPtr pooled;
        pool.FindOrAdd(origin, &pooled);
        // Comparing pointers is enough, because the pool hands out the same object for origins it
        // takes as equal.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const SGroup& g) { return g.origin == pooled; });
        if (group == groups.end())
            group = groups.insert(groups.end(), SGroup{pooled, {}, 0});
        // Read before the record is moved away. The bytes are added only if the insert took place,
        // so a duplicate doesn't widen the group's share.
        const std::uint64_t size = record.size;
        if (group->files.insert(std::move(record)).second)
            group->bytes += size;
    }
}

bool CCmdCopyISFileImpl::Execute(const CVQUICntxPtr& uiContext)
{
    try {
        VQVerifyNotNull(uiContext);
        m_uiContext = uiContext;
        // One pool serves all selected items, so files of the same medium end up in one group even
        // when they come from different items.
        CInfOriginsCol pool(kOriginPoolFlags);
        std::vector<SGroup> groups;
        for (const CVQISPtr& item : m_items)
            CollectFiles(item, pool, groups);
        if (groups.empty())
            return true;

        std::vector<std::uint64_t> groupBytes;
        for (const SGroup& group : groups)
            groupBytes.push_back(group.bytes);
        std::uint64_t total = 0;
        for (std::uint64_t bytes : groupBytes)
            total += bytes;
        // The shift comes from the grand total and is used at both levels; group and file bounds
        // would not fit together with separate shifts.
        const int shift = ProgressShift(total);
        const std::vector<LONG> bounds = RunningBounds(groupBytes, shift);

        const CVQProgressIndPtr overall = uiContext->GetProgressInd();
        VQVerifyNotNull(overall);
        overall->SetListener(m_second);
        const auto stages = std::dynamic_pointer_cast<CVQSharedProgressContainerI>(overall);
        VQVerifyNotNull(stages);
        // Child i of the overall bar is the share of group i, so the order of groups must not
        // change from here on. bounds.back() is valid because an empty list has returned above.
        stages->Split(static_cast<UINT>(groups.size()), 0, bounds.back(), bounds.data());

        const auto self = std::static_pointer_cast<CVQCmdCallbackI>(shared_from_this());
        const auto commands = std::make_shared<CCmdMacroImpl>();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            CCmdCopyOneOriginFiles::SParams params;
            params.origin = groups[i].origin;
            // Points into the local groups, which therefore must stay unchanged until the commands
            // have run.
            params.files = &groups[i].files;
            params.stage = stages->GetChild(i);
            params.progressShift = shift;
            params.targetFolder = m_targetFolder;
            params.firstListener = m_first;
            params.access = m_access;
            params.parent = self;
            params.wholeBreaker = uiContext->GetBreaker();
            params.mediumContext = kContextMedium;
            params.fileContext = kContextFile;
            commands->Add(std::make_shared<CCmdCopyOneOriginFiles>(std::move(params)));
        }
        VQVerify(commands->Execute(uiContext));
        return true;
    } catch (const CVQError& error) {
        // The error is stored for the caller to fetch, and false tells that there is one.
        CVQErrorGlobal::Store(error);
        return false;
    }
}

void CCmdCopyISFileImpl::OnBreak()
{
    // Breaks the medium as well as the current file; with the file alone broken, the loop would go
    // on to the next one.
    FireCntxOpBroken(kContextMedium);
    FireCntxOpBroken(kContextFile);
}

LONG CCmdCopyISFileImpl::Notify(const SCmdCallbackInfo& info)
{
    // The callback carries just the command, so the two paths for the sink are taken from the file
    // copy behind it; another kind of sender is an error.
    const auto sender = std::dynamic_pointer_cast<CCmdCopyFileImpl>(VQQueryInterface<CVQCommandI>(info.object, IID_CVQCommandI));
    VQVerifyNotNull(sender);
    const LONG answer = m_sink->OnCopyError(sender->GetSourcePath(), sender->GetTargetPath(), info);
    // The answers widen in steps: Skip breaks the file, Skip Disk the file and its medium, Cancel
    // these two and the whole operation. Retry and Overwrite break nothing.
    if (answer == kAnswerCancel)
        FireCntxOpBroken(m_contextId);
    if (answer == kAnswerSkipDisk || answer == kAnswerCancel)
        FireCntxOpBroken(kContextMedium);
    if (answer == kAnswerSkip || answer == kAnswerSkipDisk || answer == kAnswerCancel)
        FireCntxOpBroken(kContextFile);
    return answer;
}

CCmdCopyISFileImpl::CCmdCopyOneOriginFiles::CCmdCopyOneOriginFiles(SParams params) : m_params(std::move(params))
{
    VQVerifyNotNull(m_params.files);
    VQVerifyNotNull(m_params.stage);
    // Taken in the order of the record set, the same order Execute loops in, so child number count
    // belongs to the record at hand.
    std::vector<std::uint64_t> sizes;
    for (const SFileRecord& record : *m_params.files)
        sizes.push_back(record.size);
    const std::vector<LONG> bounds = RunningBounds(sizes, m_params.progressShift);
    const auto files = std::dynamic_pointer_cast<CVQSharedProgressContainerI>(m_params.stage);
    VQVerifyNotNull(files);
    files->Split(static_cast<UINT>(sizes.size()), 0, bounds.empty() ? 0 : bounds.back(), bounds.data());
}

bool CCmdCopyISFileImpl::CCmdCopyOneOriginFiles::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    return VQCopy::QueryCommandOnly(*this, iid, out);
}

bool CCmdCopyISFileImpl::CCmdCopyOneOriginFiles::Execute(const CVQUICntxPtr& uiContext)
{
    // Made anew for each medium, so that Skip Disk ends this one and leaves the next to start
    // afresh.
    CVQWndBreaker medium(m_params.mediumContext);
    // A copy, because a prompt may move the search to another place while the group's origin stays
    // as it was.
    CVQInfOriginPtr current = m_params.origin;
    const auto files = std::dynamic_pointer_cast<CVQSharedProgressContainerI>(m_params.stage);
    VQVerifyNotNull(files);
    std::wstring folder = m_params.targetFolder;
    PathSetTrailingSeparator(folder, 0, 0);

    std::size_t count = 0;
    // Shared by all records so that an open archive can be reused, and held by each opener too, so
    // it lives as long as a file copy might call it.
    const auto members = std::make_shared<CMemberStorages>();
    for (const SFileRecord& record : *m_params.files) {
        if (medium.IsBroken())
            break;
        // count must go up for every record, skipped ones included, or later files would report on
        // the wrong share.
        const CVQProgressIndPtr progress = files->GetChild(count);
        VQVerifyNotNull(progress);
        progress->SetListener(m_params.firstListener);

        if (record.member || FAILED(record.refused)) {
            // Read through its archive, or not at all: the file copy tells the sink.
            const auto file = std::make_shared<CCmdCopyFileImpl>(record.source, folder + record.relativeTarget,
                                                                 m_params.wholeBreaker, m_params.parent, progress);
            // A single refused part is enough to refuse the target; the file copy then raises the
            // failure and writes nothing.
            if (!std::all_of(record.targetParts.begin(), record.targetParts.end(), IsSafeTargetPart))
                file->RefuseTarget();
            if (FAILED(record.refused))
                file->RefuseSource(record.refused);
            else
                file->SetSourceOpener([members, member = record.member](std::shared_ptr<CVQFileI>& opened) {
                    return members->Open(member, opened);
                });
            CVQUICntxPtr clone;
            VQVerify(CloneUICntx(uiContext, clone));
            const auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(clone);
            VQVerifyNotNull(settable);
            // Each file has its own breaker for the file context, so Skip ends this copy without
            // touching the files after it.
            settable->SetBreaker(std::make_shared<CVQWndBreaker>(m_params.fileContext));
            if (!file->Execute(clone))
                return false;
            ++count;
            continue;
        }

        int answer = 0;
        std::wstring source;
        EFoundHow how = EFoundHow::AtRecordedPath;
        // On success source is the path where the file was found, which may differ from the
        // recorded one; on failure answer tells what the user chose.
        if (!FindISFileOnMedia(m_params.access, current, record.source, record.displayName, CCmdISAccessI::kModeFile,
                               answer, source, how)) {
            if (answer == kButtonSkip) {
                // The skipped file still uses up its share of the bar.
                ++count;
                continue;
            }
            if (answer == kButtonCancel)
                m_params.parent->OnBreak();
            break; // Cancel and Skip Disk end this medium
        }
        if (how == EFoundHow::ThroughPrompt) {
            // The next files of the medium are looked for where the user put it.
            ThrowIfFailed(CreateInfOriginForPath(source, current));
        }
        VQVerifyNotNull(current);

        const auto file = std::make_shared<CCmdCopyFileImpl>(source, folder + record.relativeTarget,
                                                             m_params.wholeBreaker, m_params.parent, progress);
        if (!std::all_of(record.targetParts.begin(), record.targetParts.end(), IsSafeTargetPart))
            file->RefuseTarget();
        CVQUICntxPtr clone;
        VQVerify(CloneUICntx(uiContext, clone));
        const auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(clone);
        VQVerifyNotNull(settable);
        settable->SetBreaker(std::make_shared<CVQWndBreaker>(m_params.fileContext));
        if (!file->Execute(clone))
            return false;
        ++count;
    }
    // Also reached after a break: a medium the user gave up is no failure of the command.
    return true;
}
