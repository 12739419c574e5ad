#pragma once
// A scan service for tests of pools, profiles and option sets: options 1 and 2 (defaults
// 10 and 20), the two switch flags and texts as chosen. Its scan steps do nothing.

#include "core/errors/VQError.h"
#include "model/coreobjects/CVQCoreObjectBaseImpl.h"
#include "model/coreobjects/CVQScanSvcI.h"

#include <atomic>
#include <string>

// Every hook left as the base has it: no options, neither switch flag, no texts.
class CPlainScanSvcTestDouble : public CVQCoreObjectBaseImpl<CVQScanSvcI> {
public:
    using CVQCoreObjectBaseImpl<CVQScanSvcI>::CVQCoreObjectBaseImpl;
    bool HasPreprocess() override { return false; }
    bool IsScanService() override { return true; }
    HRESULT Process(const VQScan::SScanQueueElement&, VQScan::CScanTaskQueue&, LONG,
                    const VQScan::SScanParams&) override
    {
        return S_FALSE;
    }
    HRESULT Preprocess(const VQScan::SScanRootInfo&, LONG, const VQScan::SScanParams&) override { return E_FAIL; }
};

// A scan service whose preparation of the medium fails with words of its own while armed.
class CFailingScanSvc : public CPlainScanSvcTestDouble {
public:
    static constexpr const wchar_t* kFailure = L"The test scan service could not prepare the medium.";
    explicit CFailingScanSvc(bool armedAtFirst) : CPlainScanSvcTestDouble(L"FailingTestScanService", 0x0100)
    {
        armed = armedAtFirst;
    }
    bool HasPreprocess() override { return armed; }
    HRESULT Preprocess(const VQScan::SScanRootInfo&, LONG, const VQScan::SScanParams&) override
    {
        throw CVQError(E_FAIL, kFailure);
    }
    std::atomic<bool> armed{false};
};

class CScanSvcTestDouble : public CPlainScanSvcTestDouble {
public:
    CScanSvcTestDouble(std::wstring name, bool configurable, bool switchable, bool texts = true,
                       WORD version = 0x0100);

protected:
    bool GetOptionIDs(const PropID*& ids, std::size_t& count) override;
    void FillDefaultOptions(CVQPropSetI& props) override;
    void GetObjectFlags(bool& configurable, bool& switchable) override;
    bool GetObjectTexts(std::wstring& name, std::wstring& description) override;

private:
    bool m_configurable;
    bool m_switchable;
    bool m_texts;
};

