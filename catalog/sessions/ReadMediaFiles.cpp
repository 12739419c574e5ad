/*
 * Reads a medium again in one loop: the walker yields items, those that are files on disk are
 * hashed, and the callback gets each result and can end the loop. The session info is written only
 * after the loop, so an error thrown on the way cannot leave it half filled. Errors travel as
 * CVQError and become the return code in the handler at the end.
 */
#include "catalog/sessions/ReadMediaFiles.h"

#include "model/access/ISPhysicalPath.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"

#include "core/files/VQFileHelpers.h"
#include "core/files/VQPathHelpers.h"

HRESULT ReadMediaFiles(const CVQUICntxPtr& uiContext, const CVQISPtr& root, CVQISMediaReaderCallbackI& callback,
                       VQReadISMedia::CSessionInfo& info)
{
    try {
        VQVerifyNotNull(root);
        const CVQBreakerPtr breaker = uiContext ? uiContext->GetBreaker() : nullptr;
        const VQCancelCallback cancel = [breaker] { return breaker && breaker->IsBroken(); };

        CVQHorISTreeWalkerImpl walker;
        walker.Start(root, false);
        std::uint32_t count = 0;
        bool goOn = true;
        SISReadingRecord record;
        for (CVQISPtr item = walker.GetNext(); item && goOn; item = walker.GetNext()) {
            // A fresh record keeps the path, checksum and result of the previous item from leaking
            // into this one.
            record = SISReadingRecord{};
            record.hr = E_FAIL;
            if (FAILED(GetISPhysicalPathChecked(item, nullptr, record.path)))
                continue;
            bool isFile = false;
            if (!PathExistsEx(record.path, &isFile))
                throw CVQError(E_FAIL, L"The file or folder is not on its medium: " + record.path);
            if (!isFile)
                continue;
            DWORD crc = 0;
            record.hr = ComputeFileCRC32(record.path, cancel, crc);
            // After a failed or stopped read the CRC stays 0, so hr has to be looked at before
            // crc.
            if (record.hr == S_OK)
                record.crc = crc;
            // The file at which the callback stops still counts: a refusal at the third file gives
            // a count of 3. The loop then fetches one more item before it tests goOn, but does not
            // read it.
            goOn = callback.OnItemRead(item, record);
            ++count;
        }

        std::wstring rootPath;
        if (FAILED(GetISPhysicalPath(root, nullptr, rootPath)))
            rootPath.clear();
        info.SetFilesScanned(count);
        info.SetRootIS(root->GetID());
        info.SetScanPath(rootPath);
        info.SetType(VQReadISMedia::kSessionVerify);
        return S_OK;
    } catch (const CVQError& error) {
        // An error that carries a success code becomes E_FAIL, so a thrown error cannot pass for a
        // finished walk.
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
}
