#pragma once
// What the folder driver asks of the scan when it has listed a disk folder: that the
// extractor requests the readers of the folder's media files will make be planned on the
// scan's read-ahead (sandbox/CExtractorReadAhead.h), in listing order, so that several
// extractors decode them at once. Nothing is planned when the scan has no read-ahead (one
// extractor, or decoding in the program). Defined with the scan services (scan/services/),
// which know what each reader asks for under the scan's profile.

#include "scan/base/CFSFolderListing.h"
#include "scan/base/SScanParams.h"

#include "model/item/CVQISI.h"

namespace VQScan {

// folder: the listed folder's item (its catalogue decides which modules read the files).
void PlanMediaReadAhead(const SScanParams& params, const CVQISPtr& folder, const CFSFolderListing& listing);

} // namespace VQScan
