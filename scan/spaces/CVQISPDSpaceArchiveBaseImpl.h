#pragma once
// The common steps of the spaces of archives (7z, CHM): the item is an element of its
// parent's open container (the container-storage context its parent's driver left); a file
// element gets the element driver and then the first driver that accepts its name (so an
// archive inside an archive is opened too), a folder element the folder driver.

#include "scan/spaces/CVQISPDSpaceBaseImpl.h"

class CVQISPDSpaceArchiveBaseImpl : public CVQISPDSpaceBaseImpl {
public:
    // operation: the name under which a failure is logged, or null for none.
    CVQISPDSpaceArchiveBaseImpl(std::wstring name, const wchar_t* elementDriver, const wchar_t* folderDriver,
                                const wchar_t* operation);

    HRESULT FillISPDArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                          std::vector<CVQISPDPtr>& drivers) override;

private:
    const wchar_t* m_elementDriver;
    const wchar_t* m_folderDriver;
    const wchar_t* m_operation;
};
