#pragma once
// What the folder driver asks of the scan when it has listed a disk folder: that the
// extractor requests the readers of the folder's media files will make be planned on the
// scan's read-ahead (sandbox/CExtractorReadAhead.h), in listing order, so that several
// extractors decode them at once. Nothing is planned when the scan has no read-ahead (one
// extractor, or decoding in the program). Defined with the scan services (scan/services/),
// which know what each reader asks for under the scan's profile.

#include "scan/base/CFSFolderListing.h"
#include "scan/base/SScanParams.h"
#include "scan/drivers/archives/ArchiveDriverHelpers.h"

#include "model/item/CVQISI.h"

namespace VQScan {

// folder: the listed folder's item (its catalogue decides which modules read the files).
void PlanMediaReadAhead(const SScanParams& params, const CVQISPtr& folder, const CFSFolderListing& listing);

// What the archive driver asks when it has listed a single compressed file (a ".pdf.gz"):
// that the text request of the document it holds be planned, to be taken when the scan
// reaches the member (which it queues now, so the plan keeps the scan's order). archive:
// the compressed file's item; diskPath: the file on disk; memberPath: the member's path as
// the scan names it.
void PlanCompressedDocumentReadAhead(const SScanParams& params, const CVQISPtr& archive, const std::wstring& diskPath,
                                     const std::wstring& memberName, const std::wstring& memberPath);

// What the archive driver asks when it has listed an archive of several members: that the
// text requests of the documents anywhere in its tree be planned, as one job that unpacks
// them in one pass through the archive, each taken when the scan reaches its member (which
// is much later, the archive's folders being listed as the scan reaches them). archive: the
// archive's item; root: its open root folder, listed with names; diskPath: the archive on
// disk; archivePath: the archive's path as the scan names it.
void PlanArchiveDocumentReadAhead(const SScanParams& params, const CVQISPtr& archive, const std::wstring& diskPath,
                                  const std::wstring& archivePath, const std::shared_ptr<CVQStorageI>& root,
                                  EArchiveNames names);

} // namespace VQScan
