#include "app/shell/catalog/CVQUICmdCatalogNew.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/log/RKLogEnterFunction.h"
#include "core/resources/VQResources.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

namespace QBUI {

namespace {

constexpr UINT kCreateFailedText = 7133;
constexpr const wchar_t* kOperation = L"CVQUICmdCatalogNew::Execute";

} // namespace

HRESULT CVQUICmdCatalogNew::Execute(const std::wstring& path)
{
    CRKLog& log = CRKLog::Instance();
    RKLogEnterFunction scope(log, kOperation);
    log.LogPair(RKLOG_LEVEL_INFO, L"Path", path);
    try {
        auto model = FindAppModel<CVQAppModelCatalogImpl>();
        VQVerifyNotNull(model.get());
        CloseCatalogUI(m_env);
        // The model builds the new catalogue beside an existing file and replaces that file
        // only once the new one is complete: nothing is deleted beforehand.
        HRESULT hr = model->CreateCatalog(path);
        if (SUCCEEDED(hr)) {
            hr = model->GetCatalog()->Save();
            if (FAILED(hr))
                CloseCatalogUI(m_env);
        }
        if (FAILED(hr)) {
            log.LogPair(RKLOG_LEVEL_ERROR, L"The catalogue could not be created", GetHResultLogText(hr));
            ShowAppWarning(FormatStringID(kCreateFailedText, path));
            return hr;
        }
        ThrowIfFailed(ShowOpenedCatalog(m_env, model->GetCatalog()));
        TakeCatalogDocument(m_env, path);
        return S_OK;
    } catch (const CVQError& error) {
        log.LogVQError(kOperation, error);
        // A half-shown catalogue does not stay open.
        RunHandlerGuarded(L"CVQUICmdCatalogNew::Execute", [&] {
            CloseCatalogUI(m_env);
        });
        return error.GetCode();
    }
}

} // namespace QBUI
