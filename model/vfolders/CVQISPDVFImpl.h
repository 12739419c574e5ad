#pragma once
// The driver of virtual folders ("DrvVD", code "VDIR", 1.0): folders made by the user to
// group other items (the catalogue's root entries are virtual folders too). A container
// at the content level that owns no attributes and never reads a file.

#include "model/drivers/CVQISPDBaseImpl.h"

class CVQISPDVFImpl : public CVQISPDBaseImpl {
public:
    static constexpr const wchar_t* kName = L"DrvVD";
    static constexpr UINT kTypeTextId = 5001;

    CVQISPDVFImpl();

    // A new null group, S_OK.
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    // Nothing on a medium to read: S_OK.
    HRESULT Scan(const VQScan::SScanQueueElement&, const VQScan::SScanParams&) override { return S_OK; }
    bool IsContainer() const override { return true; }
    LONG GetLevel() const override { return kISPDLevelContent; }
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) override;
};
