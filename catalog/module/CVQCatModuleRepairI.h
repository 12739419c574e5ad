#pragma once
// The interface of a catalogue module that can find and mend damage in its own data.

#include "core/uicontext/CVQUICntxI.h"
#include "platform/win/Guid.h"

#include <memory>
#include <string>

class CVQCatalog;

// {8F3E0128-52AC-480A-AED2-6C4C288F37FA}
inline constexpr GUID IID_CVQCatModuleRepairI =
    qbwin::MakeGuid(0x8F3E0128, 0x52AC, 0x480A, {0xAE, 0xD2, 0x6C, 0x4C, 0x28, 0x8F, 0x37, 0xFA});

// A problem a module found: the module's GUID and a text (empty when the module gives none).
struct SRepairProblem {
    GUID module{};
    std::wstring text;
};

class CVQCatModuleRepairI {
public:
    virtual ~CVQCatModuleRepairI() = default;
    // S_FALSE when there is nothing to repair, S_OK with the problem recorded, or a failure.
    virtual HRESULT CheckModule(SRepairProblem& problem) = 0;
    // The quick repair of what CheckModule finds: S_OK when it finds nothing; E_FAIL from
    // modules that offer only the full repair when it finds something.
    virtual HRESULT RepairOrphans(LONG argument) = 0;
    // The full repair, reporting through the UI context's progress and status text. S_FALSE
    // for a partial repair.
    virtual HRESULT Repair(const std::shared_ptr<CVQCatalog>& catalog, const CVQUICntxPtr& uiContext) = 0;
    // How much work the full repair is, to weigh its share of the progress.
    virtual HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>& catalog, DWORD& count) = 0;
};

using CVQCatModuleRepairPtr = std::shared_ptr<CVQCatModuleRepairI>;

// The quick repair of a module that offers only the full repair: nothing to do while its
// check finds nothing, else declined (or the check's failure).
inline HRESULT RepairOrphansByFullRepairOnly(CVQCatModuleRepairI& module)
{
    SRepairProblem problem;
    const HRESULT hr = module.CheckModule(problem);
    return hr == S_FALSE ? S_OK : FAILED(hr) ? hr : E_FAIL;
}
