#pragma once
// A catalogue module for tests of the catalogue object: it answers as the items module,
// counts what the catalogue asks of it, and fails where a test tells it to.

#include "catalog/module/CVQCatEventsISScanI.h"
#include "catalog/module/CVQCatModuleI.h"
#include "testsupport/model/CVQCatModuleISNullImpl.h"

#include <functional>
#include <vector>

class CCatModuleTestDouble : public CVQCatModuleI,
                             public CVQCatModuleISNullImpl,
                             public CVQCatEventsISScanI,
                             public std::enable_shared_from_this<CCatModuleTestDouble> {
public:
    struct SRootCall {
        UINT kind = 0;
        SRootTexts texts;
        std::wstring name;
        int icon = 0;
    };

    explicit CCatModuleTestDouble(const GUID& guid) : m_guid(guid) {}

    // Answers IID_CVQCatModuleISI with itself, and IID_CVQCatEventsISScanI while onScanned is set.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override;
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override;
    HRESULT Compact() override { return S_OK; }
    void Flush() override;
    bool IsModified() override { return modified; }
    void ClearModified() override { modified = false; }
    void DumpStatistics(const CatStatWriter&) override {}

    void SetISDirty(ULONGLONG, UINT) override { modified = true; }
    HRESULT CreateRootIS(UINT rootKind, const SRootTexts& texts, const std::wstring& name, int iconIndex,
                         ULONGLONG* id) override;
    // Item look-ups are not used by the catalogue object's tests (the null module's answers).

    // The notice of a newly scanned or added item: onScanned's answer.
    HRESULT OnISScanned(const CVQISPtr& item, VQScan::CScanStat*, CVQCmdCallbackI*) override
    {
        return onScanned ? onScanned(item) : S_OK;
    }

    bool modified = false;
    bool attached = false;
    int attaches = 0;
    int detaches = 0;
    int flushes = 0;
    // Attach fails (E_FAIL) from this attach on (1 the first); 0 never.
    int failAttachFrom = 0;
    bool throwOnFlush = false;
    HRESULT rootResult = S_OK;
    std::vector<SRootCall> rootCalls;
    // Set before the module is asked for its interfaces: it then listens to item notices.
    std::function<HRESULT(const CVQISPtr&)> onScanned;

private:
    GUID m_guid;
};
