#pragma once
// What the picture driver asks of the scan's preview pass, without knowing the pass: the
// image preview loads the whole picture and writes its image attributes itself, so that the
// driver then leaves them alone.

#include "scan/base/SScanParams.h"

#include "model/item/CVQISI.h"

namespace VQScan {

// Whether this scan makes the item's image preview: the preview service and the image
// preview creator are enabled in the scan's profile and the item's catalogue has the
// stored-preview module. Defined with the preview service (scan/services/).
bool PreviewsWriteImageAttributes(const SScanParams& params, const CVQISPtr& item);

} // namespace VQScan
