// The requests the readers of a folder's media files will make, planned on the scan's
// read-ahead: the same requests, with the same options, that the drivers and scan services
// make when the scan reaches each file (a request planned otherwise is merely never taken).

#include "scan/drivers/media/MediaReadAhead.h"

#include "scan/drivers/media/CISPDDSVidImpl.h"
#include "scan/drivers/media/CISPDImgImpl.h"
#include "scan/drivers/media/CISPDMp3Impl.h"
#include "scan/drivers/media/ImagePreviewPass.h"
#include "scan/imaging/RKFreeImage.h"
#include "scan/previews/CISPreviewCreatorGenImageImpl.h"
#include "scan/sandbox/CExtractorReadAhead.h"
#include "scan/sandbox/ExtractorWork.h"
#include "scan/services/CVQScanSvcFTIndexImpl.h"
#include "scan/services/ItemCatalogModules.h"
#include "scan/tasks/CScanTaskBaseImpl.h"

#include "catalog/ftindex/CCatModuleI.h"
#include "catalog/module/CatalogGuids.h"

#include "fulltext/extract/DocTextExtractors.h"
#include "fulltext/readers/CDocReaderFactoryIFilterImpl.h"

#include "model/coreobjects/CoreObjectPools.h"

#include "database/archives/C7ZStorageImpl.h"

#include "core/text/VQStrHelpers.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <sys/stat.h>

namespace VQScan {

namespace {

// The name must be longer than the suffix: "a.pdf" matches ".pdf", but a file called just ".pdf"
// does not. The size test also keeps the subtraction from wrapping around.
bool EndsWithNoCase(const std::wstring& name, std::wstring_view suffix)
{
    return name.size() > suffix.size() &&
           EqualsNoCase(std::wstring_view(name).substr(name.size() - suffix.size()), suffix);
}

// What the scan asks once per folder: which readers run, and with which options.
struct SReaders {
    // When this is true after ReadersOf, the width and height below have been filled from the
    // image creator's box size.
    bool previewsWriteImageAttributes = false;
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
    bool documentText = false; // the content index reads documents' text
};

// The folder serves to find the catalogue whose modules decide; the files in it are taken to share
// that answer.
SReaders ReadersOf(const SScanParams& params, const CVQISPtr& folder)
{
    SReaders readers;
    readers.previewsWriteImageAttributes = PreviewsWriteImageAttributes(params, folder);
    if (readers.previewsWriteImageAttributes) {
        const auto creator = std::dynamic_pointer_cast<VQISPreview::CISPreviewCreatorGenImageImpl>(
            GetISPreviewCrtPool().GetByName(VQISPreview::CISPreviewCreatorGenImageImpl::kName));
        // If the creator is not of the expected class there is no box size, so the flag is taken
        // back rather than thumbnails being planned at 0 by 0.
        if (creator)
            creator->GetBoxSize(readers.thumbnailWidth, readers.thumbnailHeight);
        else
            readers.previewsWriteImageAttributes = false;
    }
    // The content index counts as a reader only if its service is registered, enabled for this
    // scan and backed by the index module in the folder's catalogue.
    CVQCoreObjectPtr fullText;
    if (FindCoreObjectByName(CVQScanSvcFTIndexImpl::kName, &fullText) && fullText &&
        IsScanObjectEnabled(params, *fullText) &&
        FindItemCatalogModule<VQISFTIndex::CCatModuleI>(folder, GUID_CM_ISFTIndex, IID_VQISFTIndexCatModuleI))
        readers.documentText = true;
    return readers;
}

} // namespace

// Does nothing unless a read-ahead is current. Each entry passes the tests on its listing data and
// name first; the shared reader settings and the driver's look at the content follow only for
// entries that remain.
void PlanMediaReadAhead(const SScanParams& params, const CVQISPtr& folder, const CFSFolderListing& listing)
{
    Extractor::CExtractorReadAhead* ahead = Extractor::CExtractorReadAhead::Current();
    if (!ahead)
        return;
    // Filled at the first entry that gets past the name tests, then reused, so a folder without
    // such files never asks for it.
    std::optional<SReaders> readers;
    const auto& drivers = GetISPDPool();
    for (const CFSFolderListing::SEntry& entry : listing.GetEntries()) {
        // Entries without a status, entries that are not regular files and empty files are never
        // planned.
        if (!entry.status || !S_ISREG(entry.status->mode) || entry.status->size == 0)
            continue;
        CVQISPDPtr driver;
        const bool pdf = EndsWithNoCase(entry.name, L".pdf");
        // A page whose text the content index's document filters read as HTML.
        const bool html = !pdf && IsReadAsHtml(entry.name);
        const bool document = pdf || html;
        // A document goes on even when no driver claims its name, since the content index may
        // still want its text.
        if (FAILED(drivers.FindForFile(entry.name, driver)) && !document)
            continue;
        if (!readers)
            readers = ReadersOf(params, folder);
        const std::wstring path = listing.GetEntryPath(entry.name);
        // A driver found by name can still refuse the content. A document then continues without a
        // driver; other files are dropped by the next test.
        if (driver && !DriverAcceptsFileContent(*driver, path))
            driver.reset();
        if (!driver && !document)
            continue;
        const std::wstring_view kind = driver ? driver->GetName() : L"";
        if (driver && IsScanObjectEnabled(params, *driver)) {
            if (kind == CISPDImgImpl::kName) {
                const int format = RKFreeImage::GetFormatFromFileName(entry.name);
                if (format == RKFreeImage::kFormatUnknown)
                    continue;
                // A picture gets at most one of the two requests: the thumbnail when the preview
                // pass also writes the image attributes, otherwise the plain image information,
                // provided the format supports it.
                if (readers->previewsWriteImageAttributes)
                    ahead->Request(path, Extractor::MakeImageThumbnailRequest(format, readers->thumbnailWidth,
                                                                              readers->thumbnailHeight));
                else if (RKFreeImage::IsBasicBitmapInfoSupported(format))
                    ahead->Request(path, Extractor::MakeImageInfoRequest(format));
            } else if (kind == CISPDMp3Impl::kName) {
                ahead->Request(path, Extractor::MakeAudioTagsRequest(path));
            } else if (kind == CISPDDSVidImpl::kName) {
                ahead->Request(path, Extractor::MakeMediaStreamsRequest());
            }
        }
        // Independent of the driver branch above: a document's text is planned even when its
        // driver is missing or switched off for this scan.
        if (document && readers->documentText) {
            const auto factory = GetDocReaderFactPool().GetByName(VQISFTIndex::CDocReaderFactoryIFilterImpl::kName);
            if (factory && factory->Accepts(nullptr, entry.name))
                ahead->Request(path, pdf ? Extractor::MakePdfTextRequest() : Extractor::MakeHtmlTextRequest());
        }
    }
}

// For a single document reached through memberPath whose data lies in the file at diskPath. The
// cheap name tests come first and ReadersOf, which searches pools and catalogue modules, comes
// last.
void PlanCompressedDocumentReadAhead(const SScanParams& params, const CVQISPtr& archive, const std::wstring& diskPath,
                                     const std::wstring& memberName, const std::wstring& memberPath)
{
    Extractor::CExtractorReadAhead* ahead = Extractor::CExtractorReadAhead::Current();
    if (!ahead)
        return;
    const bool pdf = EndsWithNoCase(memberName, L".pdf");
    if (!pdf && !IsReadAsHtml(memberName))
        return;
    const auto factory = GetDocReaderFactPool().GetByName(VQISFTIndex::CDocReaderFactoryIFilterImpl::kName);
    if (!factory || !factory->Accepts(nullptr, memberName) || !ReadersOf(params, archive).documentText)
        return;
    // The member path goes first here, the reverse of this function's own parameter order; both
    // are plain strings, so the compiler would not notice a swap.
    ahead->RequestMember(memberPath, diskPath, pdf ? Extractor::MakePdfTextRequest() : Extractor::MakeHtmlTextRequest());
}

// Plans an archive's documents in one batch. It works only for a root that is a C7ZStorageImpl,
// because it needs that storage's entry table and indexes; any other storage is left unplanned.
void PlanArchiveDocumentReadAhead(const SScanParams& params, const CVQISPtr& archive, const std::wstring& diskPath,
                                  const std::wstring& archivePath, const std::shared_ptr<CVQStorageI>& root,
                                  EArchiveNames names)
{
    Extractor::CExtractorReadAhead* ahead = Extractor::CExtractorReadAhead::Current();
    const auto storage = std::dynamic_pointer_cast<C7ZStorageImpl>(root);
    if (!ahead || !storage)
        return;
    const std::shared_ptr<CArchiveReaderI> reader = storage->GetInArchive();
    const auto factory = GetDocReaderFactPool().GetByName(VQISFTIndex::CDocReaderFactoryIFilterImpl::kName);
    if (!reader || !factory)
        return;
    const std::vector<SArchiveEntry>& entries = reader->GetEntries();
    // Used both for the quick check of the entry table and for the walk, so that the two agree on
    // what a document is. An empty result means the name is not one to plan.
    const auto requestOf = [&factory](const std::wstring& name) -> std::optional<Extractor::SMessage> {
        const bool pdf = EndsWithNoCase(name, L".pdf");
        if ((!pdf && !IsReadAsHtml(name)) || !factory->Accepts(nullptr, name))
            return std::nullopt;
        return pdf ? Extractor::MakePdfTextRequest() : Extractor::MakeHtmlTextRequest();
    };
    // Most archives hold no document: their tree is not walked.
    const bool anyDocument = std::any_of(entries.begin(), entries.end(), [&](const SArchiveEntry& entry) {
        // Cuts the path to its last part: in "docs\a.pdf" the backslash is at 4, so the name
        // starts at 5 and is "a.pdf". Without a backslash rfind gives npos, and npos + 1 wraps to
        // 0, which keeps the whole path.
        return !entry.isDir && requestOf(entry.path.substr(entry.path.rfind(L'\\') + 1));
    });
    if (!anyDocument || !ReadersOf(params, archive).documentText)
        return;
    std::vector<Extractor::CExtractorReadAhead::SArchiveMember> members;
    // Returning true continues the walk, so a file that does not qualify is passed over without
    // ending it.
    ForEachContainedFile(root, names, [&](CVQStorageI& folder, const std::wstring& path, const std::wstring& name) {
        std::optional<Extractor::SMessage> request = requestOf(name);
        if (!request)
            return true;
        // The member the scan will unpack for this name: one of its own, listed with its size,
        // small enough to be read ahead.
        const auto* inner = dynamic_cast<const C7ZStorageImpl*>(&folder);
        int index = -1;
        // The index must lie within entries before it is used as a subscript; index < 0 is tested
        // before the cast to an unsigned type.
        if (!inner || !inner->GetItemIndex(name, index) || index < 0 || static_cast<std::size_t>(index) >= entries.size())
            return true;
        const SArchiveEntry& entry = entries[static_cast<std::size_t>(index)];
        // An entry without a known size is refused before the size is dereferenced. A member of
        // exactly kMaxMemberBytes is still accepted.
        if (entry.isDir || entry.isLink || entry.encrypted || !entry.size || *entry.size == 0 ||
            *entry.size > Extractor::CExtractorReadAhead::kMaxMemberBytes)
            return true;
        // Two names are kept: the path under which the walk reached the file, prefixed with the
        // archive's path, and entry.path as the entry table has it. The request is moved out, so
        // it must not be used afterwards.
        members.push_back(
            {archivePath + L"\\" + path, static_cast<std::size_t>(index), entry.path, *entry.size, std::move(*request)});
        // Tested after the member is added, so the walk stops as soon as the list holds
        // kMaxArchiveMembers.
        return members.size() < Extractor::CExtractorReadAhead::kMaxArchiveMembers;
    });
    if (!members.empty())
        ahead->RequestArchiveMembers(diskPath, std::move(members));
}

} // namespace VQScan
