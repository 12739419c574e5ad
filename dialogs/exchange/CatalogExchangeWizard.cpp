/*
 * Splits the exchange into two steps: the first function shows the pages and hands back the
 * command they left in a shared slot, the second executes it and reports a failure. Null from the
 * first step means cancelled and must not be passed to the second, which requires a command. The
 * failure detail travels through the global last error, emptied before execution and read after
 * it.
 */
#include "dialogs/exchange/CatalogExchangeWizard.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/uicontext/CUICntxWaitGuard.h"
#include "services/exchange/xml/CCmdCatalogImpExpXMLBaseImpl.h"
#include "uifw/widgets/dialogs/CRKPropertySheet.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include <QWizard>

#include <optional>

namespace QBUI {

namespace {

constexpr UINT kIdsXmlExportFailed = 1621;
constexpr UINT kIdsXmlImportFailed = 1622;
constexpr UINT kIdsProfileExportFailed = 1623;
constexpr UINT kIdsProfileImportFailed = 1624;
constexpr UINT kIdsImportLeftUnsaved = 1625;

} // namespace

CommandSlot RunCatalogExchangeWizard(QWidget* owner, bool exporting, const SCatalogExchangeEnv& env,
                                     const ExchangeModalRunner& runModal)
{
    // Both second pages hold the address of this local. Declared before the sheet, it is destroyed
    // after it, so the pointer stays valid for the sheet's whole life.
    CommandSlot slot;
    CRKPropertySheet sheet(owner);
    sheet.SetWizard97Mode();
    if (exporting)
        sheet.EnableHelp(false);
    sheet.AddPage(new CVQPropPageCatExpSelKind(exporting));
    sheet.AddPage(new CVQPropPageCatExpData(exporting, &slot, env));
    sheet.AddPage(new CVQPropPageCatExpScanProfiles(exporting, &slot, env));
    sheet.Create();
    QWizard* wizard = sheet.GetWizard();
    VQVerifyPtr(wizard);
    wizard->setWindowTitle(QString());
    const int result = runModal ? runModal(*wizard) : wizard->exec();
    if (result != QDialog::Accepted)
        return nullptr;
    VQVerifyNotNull(slot);
    return slot;
}

bool ExecuteCatalogExchange(const CommandSlot& command, const CVQUICntxPtr& uiContext, bool exporting)
{
    VQVerifyNotNull(command);
    // The commands leave their error text in the last error: an older one must not show.
    CVQErrorGlobal::Store(CVQError(S_OK, std::wstring()));
    bool done = false;
    {
        // The inner block ends the wait guard before a warning box can open.
        std::optional<CUICntxWaitGuard> wait;
        if (uiContext)
            wait.emplace(uiContext);
        done = command->Execute(uiContext);
    }
    if (done)
        return true;

    // A command that is not of the XML type gets the profile texts. A failed XML import shows text
    // 1622, then the detail if there is one, then text 1625.
    const bool xml = std::dynamic_pointer_cast<CCmdCatalogImpExpXMLBaseImpl>(command) != nullptr;
    const UINT what = xml ? (exporting ? kIdsXmlExportFailed : kIdsXmlImportFailed)
                          : (exporting ? kIdsProfileExportFailed : kIdsProfileImportFailed);
    std::wstring text = LoadResStringOrThrow(what);
    const std::wstring detail = CVQErrorGlobal::Snapshot().GetDescription();
    if (!detail.empty())
        text += L"\n\n" + detail;
    if (!exporting)
        text += L"\n\n" + LoadResStringOrThrow(kIdsImportLeftUnsaved);
    ShowAppWarning(text);
    return false;
}

} // namespace QBUI
