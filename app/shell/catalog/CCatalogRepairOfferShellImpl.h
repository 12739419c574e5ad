#pragma once
// The catalogue check and repair with the main window's boxes: after a failed scan the
// warning, then the check and, when it found problems, the repair offer; the repair question
// as a task dialog owned by the main window; the repair run (CCmdRepairCatalogImpl) on a
// worker under the wait dialog, a failure shown as warning 7161. GUI thread. Boxes always
// belong to the main frame: the parent-window arguments are not windows of this toolkit.

#include "app/shell/catalog/VQCatalogUI.h"
#include "services/commands/scan/CCatalogRepairOfferI.h"

namespace QBUI {

class CCatalogRepairOfferShellImpl : public CCatalogRepairOfferI {
public:
    explicit CCatalogRepairOfferShellImpl(SCatalogUIEnv env);

    // The warning box with the text; then, for a catalogue, the component check and the
    // repair offer for the document's path. Errors of the check end it quietly (logged).
    void OnScanFailed(std::uintptr_t parentWindow, const std::wstring& warning,
                      const CVQCatalogPtr& catalog) override;
    // The question: command button 10058 (yes) and Cancel, warning icon, instruction 10059,
    // content 10060 with the path, the application title; true only for the command button.
    bool AskRepair(std::uintptr_t parentWindow, const std::wstring& path) override;
    // uiContext null: the engine's context window. S_OK when every module was repaired, else
    // E_FAIL or the code of the error that stopped it, after warning 7161.
    HRESULT RunRepair(std::uintptr_t parentWindow, const CVQUICntxPtr& uiContext,
                      const CVQCatalogPtr& catalog) override;
    // An information box: "The catalog was repaired." with the report.
    void TellRepaired(std::uintptr_t parentWindow, const std::wstring& report) override;

private:
    SCatalogUIEnv m_env;
};

} // namespace QBUI
