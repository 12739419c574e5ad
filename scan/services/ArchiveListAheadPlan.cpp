// The archives of a listed disk folder that the scan will list, asked of its list-ahead: the
// same test the archive driver makes when the scan reaches each of them (an archive asked
// for otherwise is merely never taken).

#include "scan/base/CFSFolderListing.h"
#include "scan/drivers/archives/CArchiveListAhead.h"
#include "scan/drivers/archives/CISPD7ZImpl.h"
#include "scan/tasks/CScanTaskBaseImpl.h"

#include "model/coreobjects/CoreObjectPools.h"

#include <sys/stat.h>

namespace VQScan {

void PlanArchiveListAhead(const SScanParams& params, const CFSFolderListing& listing)
{
    CArchiveListAhead* ahead = CArchiveListAhead::Current();
    if (!ahead)
        return;
    std::shared_ptr<CISPD7ZImpl> driver;
    bool looked = false;
    for (const CFSFolderListing::SEntry& entry : listing.GetEntries()) {
        if (!entry.status || !S_ISREG(entry.status->mode) || entry.status->size == 0 ||
            entry.name.find(L'.') == std::wstring::npos)
            continue;
        if (!looked) {
            looked = true;
            driver = std::dynamic_pointer_cast<CISPD7ZImpl>(GetISPDPool().GetByName(CISPD7ZImpl::kName));
            if (driver && !IsScanObjectEnabled(params, *driver))
                driver.reset();
        }
        if (!driver)
            return;
        if (driver->AcceptsFile(entry.name) && driver->ListsArchiveNamed(entry.name))
            ahead->Request(listing.GetEntryPath(entry.name));
    }
}

} // namespace VQScan
