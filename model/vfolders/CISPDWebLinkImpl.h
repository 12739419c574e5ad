#pragma once
// The driver of web links ("DrvWLnk", code "WLNK", 1.0): items that keep a URL in
// "WLnkURL". Not a container, content level, never reads a file. As the provider of
// "WLnkURL" it announces itself when made and when destroyed.

#include "model/drivers/CVQISPDBaseImpl.h"

class CISPDWebLinkImpl : public CVQISPDBaseImpl {
public:
    static constexpr const wchar_t* kName = L"DrvWLnk";
    static constexpr const wchar_t* kURLAttr = L"WLnkURL";
    static constexpr UINT kTypeTextId = 5004;

    // "WLnkURL" must be registered in the attribute registry.
    CISPDWebLinkImpl();
    ~CISPDWebLinkImpl() override;
    CISPDWebLinkImpl(const CISPDWebLinkImpl&) = delete;
    CISPDWebLinkImpl& operator=(const CISPDWebLinkImpl&) = delete;

    // A block group with the one empty slot for "WLnkURL", S_OK.
    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    // Nothing on a medium to read: S_OK.
    HRESULT Scan(const VQScan::SScanQueueElement&, const VQScan::SScanParams&) override { return S_OK; }
    bool IsContainer() const override { return false; }
    LONG GetLevel() const override { return kISPDLevelContent; }
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) override;
};
