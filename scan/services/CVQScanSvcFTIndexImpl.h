#pragma once
// The full-text service ("SS_ISFTIndex", 1.0): hands every scanned element to the
// file-content index module of the item's catalogue, which indexes the text of documents.
// A catalogue without that module makes the service do nothing. Option id 1 travels with
// profiles; nothing reads it.

#include "scan/services/CVQScanSvcBaseImpl.h"

namespace VQScan {

class CVQScanSvcFTIndexImpl : public CVQScanSvcBaseImpl {
public:
    static constexpr const wchar_t* kName = L"SS_ISFTIndex";
    static constexpr UINT kDisplayNameId = 10422;
    static constexpr UINT kDescriptionId = 10423;
    // The scan status state while contents are indexed.
    static constexpr std::int32_t kIndexingState = 1;

    CVQScanSvcFTIndexImpl();

protected:
    // S_OK when the module indexed the element or made no document of it; the module's
    // error otherwise.
    HRESULT _Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                     const SScanParams& params) override;
    void GetObjectFlags(bool& configurable, bool& switchable) override;
};

} // namespace VQScan
