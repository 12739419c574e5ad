/*
 * Chooses the drivers for a member of an archive. The member's name is looked up in the container
 * storage that the parent's driver left in the element's contexts, so the parent must have been
 * processed first. A file gets the archive's element driver, and anything else gets the folder
 * driver.
 */
#include "scan/spaces/CVQISPDSpaceArchiveBaseImpl.h"

#include "scan/queue/ScanQueueHelpers.h"

#include "model/helpers/ISAttrHelpers.h"

#include "core/errors/VQError.h"

#include <utility>

CVQISPDSpaceArchiveBaseImpl::CVQISPDSpaceArchiveBaseImpl(std::wstring name, const wchar_t* elementDriver,
                                                         const wchar_t* folderDriver, const wchar_t* operation)
    : CVQISPDSpaceBaseImpl(std::move(name), 0x0100),
      m_elementDriver(elementDriver),
      m_folderDriver(folderDriver),
      m_operation(operation)
{
}

HRESULT CVQISPDSpaceArchiveBaseImpl::FillISPDArray(const VQScan::SScanQueueElement& element,
                                                   const VQScan::SScanParams& params, std::vector<CVQISPDPtr>& drivers)
{
    return RunFill(m_operation, params, [&] {
        drivers.clear();
        const std::wstring name = GetISStringAttr(GetElementIS(element), L"SDARPart");
        // The parent's driver left its open container for its direct members.
        const auto context = VQScan::FindContainerStorageContext(element.contexts);
        VQVerifyNotNull(context);
        std::shared_ptr<CVQStorageI> container;
        context->Get(nullptr, &container);
        VQVerifyNotNull(container);
        SElementInfoEx info;
        // The kind is taken from the storage itself, so a name the container does not know is an
        // error rather than a guess.
        VQVerify(container->GetElementInfo(name, 0, &info));
        if (info.kind == VQSTG_ELEM_FILE) {
            // The archive's own driver always comes first in the list; a driver that accepts the
            // file by its name can only follow it.
            drivers.push_back(RequireDriver(m_elementDriver));
            AppendAcceptingDriver(name, drivers);
        } else {
            drivers.push_back(RequireDriver(m_folderDriver));
        }
    });
}
