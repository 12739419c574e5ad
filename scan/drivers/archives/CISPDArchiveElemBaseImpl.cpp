/*
 * Fills in the attributes of a file that sits inside an archive. Scan goes from the element to the
 * container its parent left, asks that container for the 7z storage behind it, and has the item's
 * properties copied from there. The attribute table set in the constructor decides which slots
 * CreateAttrGroup hands out.
 */
#include "scan/drivers/archives/CISPDArchiveElemBaseImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/base/SScanParams.h"
#include "scan/base/ScanServiceFrame.h"

#include "model/attrinfo/ProviderAnnouncements.h"
#include "model/helpers/ISAttrHelpers.h"

#include "database/archives/C7ZStorageImpl.h"

#include <iterator>

namespace VQScan {

namespace {

const SProvAttrTableEntry kElemAttrs[] = {{L"FileSize", 0}, {L"PackedSz", 0}, {L"CrtDate", 0},
                                          {L"ModDate", 0},  {L"RdOnly", 0},   {L"AHidden", 0}};

} // namespace

// The family is kept by reference, so it must outlive the driver; kCHMFamily does, being a
// constant at namespace scope.
CISPDArchiveElemBaseImpl::CISPDArchiveElemBaseImpl(std::wstring name, std::uint32_t code, const SArchiveFamily& family)
    : CVQISPDBaseImpl(std::move(name), code, 0x0100), m_family(family)
{
    // The table is set before the announcement, so a listener that hears of the provider finds its
    // attributes in place.
    SetAttrTable(kElemAttrs, std::size(kElemAttrs));
    AnnounceAttrInfoProviderCreated(this);
}

CISPDArchiveElemBaseImpl::~CISPDArchiveElemBaseImpl() { AnnounceAttrInfoProviderDestroyed(this); }

HRESULT CISPDArchiveElemBaseImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    group = CreateBlockGroup();
    return S_OK;
}

HRESULT CISPDArchiveElemBaseImpl::Scan(const SScanQueueElement& element, const SScanParams& params)
{
    return RunScanServiceStep(params.LogIfOn(), m_family.elementScanName, [&] {
        const auto item = std::dynamic_pointer_cast<CVQISImpl>(GetScanElementIS(element));
        VQVerifyNotNull(item);
        VQAcc::CAccessorPtr accessor;
        std::shared_ptr<CVQStorageI> container;
        ThrowIfFailed(GetScanContainer(element, accessor, container));
        // The properties are read through the concrete class, so a container of another kind fails
        // the step at the check below.
        const auto archive = VQQueryInterface<C7ZStorageImpl>(container, IID_C7ZStorageImpl);
        VQVerifyNotNull(archive);
        return RunScanServiceStep(params.LogIfOn(), m_family.retrieveName, [&] {
            RetrieveArchiveElemProperties(*archive, GetISStringAttr(item, L"SDARPart"), *item);
            return S_OK;
        });
    });
}

} // namespace VQScan
