#pragma once
// The preview service ("SS_ISPreviewRtrv", 1.0): hands every scanned element to the
// stored-preview module of the item's catalogue, which makes its preview with the first
// preview creator that takes it. A catalogue without that module makes the service do
// nothing.

#include "scan/services/CVQScanSvcBaseImpl.h"

namespace VQScan {

class CVQScanSvcPreviewRetrieverImpl : public CVQScanSvcBaseImpl {
public:
    static constexpr const wchar_t* kName = L"SS_ISPreviewRtrv";
    static constexpr UINT kDisplayNameId = 10420;
    static constexpr UINT kDescriptionId = 10421;
    // The scan status state while previews are made.
    static constexpr std::int32_t kPreviewState = 3;

    CVQScanSvcPreviewRetrieverImpl();

protected:
    // S_OK when the module stored a preview, made none or the step does not apply; S_FALSE
    // when the profile has the creator switched off; the module's error otherwise.
    HRESULT _Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                     const SScanParams& params) override;
    void GetObjectFlags(bool& configurable, bool& switchable) override;
};

} // namespace VQScan
