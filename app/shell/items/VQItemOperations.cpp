/*
 * Carries out the work of item commands on bookmark folders, virtual folders and stored previews.
 * Adding and removing bookmarks share ChangeBkmFolder, which finds the module, changes the
 * membership and then fires the event for the folder; a move is a removal followed by an addition.
 * The helpers in the unnamed namespace report failure by throwing, and their callers turn a
 * CVQError into a log entry and a failure code or false.
 */
#include "app/shell/items/VQItemOperations.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"
#include "core/errors/VQError.h"
#include "core/files/VQFileHelpers.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "core/text/VQPathText.h"
#include "core/textfiles/CTextFileRead.h"
#include "core/textfiles/CVQStringsFileTxtReadImpl.h"
#include "core/textfiles/CVQStringsFileTxtWriteImpl.h"
#include "core/textfiles/VQTextFileHelpers.h"
#include "model/events/CVQEvent.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/CEvtISViewISChanged2.h"
#include "catalog/vfolders/UserItems.h"
#include "scan/services/ItemCatalogModules.h"
#include "uifw/widgets/wndhelpers/CFileDlgFilter.h"
#include "uifw/widgets/wndhelpers/VQFileDialogs.h"

#include <QFileDialog>

namespace QBUI {

namespace {

// String resource ids, in pairs. The extension string serves twice when a preview is saved: in the
// dialog's filter and at the end of the suggested file name.
constexpr UINT kTextFilterName = 5211;
constexpr UINT kTextFilterExt = 5212;
constexpr UINT kImageFilterName = 5217;
constexpr UINT kImageFilterExt = 5218;

// Callers use the result without a null check, because both the catalogue and the module found in
// it are verified here.
std::shared_ptr<VQBkmFolders::CCatModuleI> BookmarksOf(const std::shared_ptr<CVQCatalog>& catalog)
{
    VQVerifyNotNull(catalog.get());
    auto module = VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders,
                                                                         IID_VQBkmFoldersCatModuleI);
    VQVerifyNotNull(module.get());
    return module;
}

// The views refresh the folder's contents.
void AnnounceFolderChanged(const std::shared_ptr<CVQCatalog>& catalog, ULONGLONG folderId)
{
    // The event carries the folder item and not its id, so the item is fetched first; a failed
    // lookup throws before anything is fired.
    CVQISPtr folder;
    ThrowIfFailed(catalog->GetISModule()->GetIS(folderId, folder));
    VQAppCore::CEvtISViewISChanged2 event(folder, 0);
    event.SetChangeKind(1);
    CVQEvent<VQAppCore::CEvtISViewISChanged2>::Fire(event);
}

enum class EBkmChange { Add, Remove };

HRESULT ChangeBkmFolder(const std::shared_ptr<CVQCatalog>& catalog, ULONGLONG folderId,
                        const std::vector<ULONGLONG>& ids, EBkmChange change, const wchar_t* operation)
{
    // Everything that can throw stays inside this block, so callers get an HRESULT and no
    // CVQError. The views are told after the module has accepted the change, so that they read the
    // new contents.
    try {
        const auto bookmarks = BookmarksOf(catalog);
        ThrowIfFailed(change == EBkmChange::Add ? bookmarks->AddItems(folderId, ids)
                                                : bookmarks->RemoveItems(folderId, ids));
        AnnounceFolderChanged(catalog, folderId);
        return S_OK;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(operation, error);
        return error.GetCode();
    }
}

void CopyImage(CVQFileI& preview, const std::wstring& path)
{
    std::shared_ptr<CVQFileI> target;
    ThrowIfFailed(OpenFileForWrite(path, target));
    // The preview's read position may be anywhere, so it is set to the start; otherwise the copy
    // could lack its first bytes.
    ThrowIfFailed(preview.Seek(0, FILE_BEGIN));
    ThrowIfFailed(CopyFileContent(*target, preview));
    // Close is checked like the writes, so an error that shows up only on closing still counts as
    // a failed save.
    ThrowIfFailed(target->Close());
}

// The stored text (its encoding told by its byte-order mark) as a new text file: UTF-8,
// so that no character of the preview is lost.
void WriteText(const std::shared_ptr<CVQFileI>& preview, const std::wstring& path)
{
    // The rewind must come before the reader is made, since the byte-order mark that tells the
    // encoding stands at the start.
    ThrowIfFailed(preview->Seek(0, FILE_BEGIN));
    CVQStringsFileTxtReadImpl reader(std::make_shared<CTextFileRead>(preview));
    std::shared_ptr<CTextFileWrite> file;
    ThrowIfFailed(OpenTextFileForWrite(path, TEXT_ENC_UTF8, file));
    CVQStringsFileTxtWriteImpl writer(file);
    ThrowIfFailed(CopyLines(writer, reader));
    ThrowIfFailed(writer.Close());
}

} // namespace

bool CreateVirtualFolderUI(const CVQISPtr& parent, CVQISPtr& made, UINT nameId, WORD iconIndex,
                           CVQAppModelISViewImpl* viewModel)
{
    return CreateVirtualFolderUI(parent, made, LoadResStringOrThrow(nameId), iconIndex, viewModel);
}

bool CreateVirtualFolderUI(const CVQISPtr& parent, CVQISPtr& made, const std::wstring& name, WORD iconIndex,
                           CVQAppModelISViewImpl* viewModel)
{
    try {
        VQVerifyNotNull(parent.get());
        ThrowIfFailed(AddVirtualFolder(name, parent, &made, iconIndex));
        // The model is optional: without one the folder is still created, but no observer is told.
        // The message is built from the new item, so it has to follow the successful
        // AddVirtualFolder.
        if (viewModel) {
            CVQMVCMsgISAddedImpl added(*made);
            viewModel->Notify(0, &added);
        }
        return true;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CreateVirtualFolderUI", error);
        return false;
    }
}

int PickBkmFolder(const BkmFolderPicker& picker, UINT titleId, ULONGLONG& folderId, bool& openFolder,
                  CVQAppModelISViewImpl* viewModel)
{
    VQVerify(static_cast<bool>(picker));
    // The picker writes to a local, so folderId gets either a confirmed choice or 0, whatever a
    // cancelled picker left behind. openFolder is reset for the same reason.
    ULONGLONG chosen = 0;
    openFolder = false;
    if (!picker(titleId, chosen, openFolder)) {
        folderId = 0;
        openFolder = false;
        return 1;
    }
    // The remembered target changes only when the user asked to open the folder; an ordinary
    // choice leaves the earlier one in place.
    if (openFolder && viewModel)
        viewModel->SetRememberedTargetID(chosen);
    folderId = chosen;
    return 0;
}

HRESULT AddToBkmFolder(const std::shared_ptr<CVQCatalog>& catalog, ULONGLONG folderId,
                       const std::vector<ULONGLONG>& ids)
{
    return ChangeBkmFolder(catalog, folderId, ids, EBkmChange::Add, L"AddToBkmFolder");
}

HRESULT RemoveFromBkmFolder(const std::shared_ptr<CVQCatalog>& catalog, ULONGLONG folderId,
                            const std::vector<ULONGLONG>& ids)
{
    return ChangeBkmFolder(catalog, folderId, ids, EBkmChange::Remove, L"RemoveFromBkmFolder");
}

// S_FALSE for the same folder is a success code with the value 1, so FAILED does not catch it, yet
// it differs from the S_OK of a completed move.
HRESULT MoveBetweenBkmFolders(const std::shared_ptr<CVQCatalog>& catalog, ULONGLONG sourceId, ULONGLONG targetId,
                              const std::vector<ULONGLONG>& ids)
{
    // Removing first would lose the items' place when the target is the source.
    if (sourceId == targetId)
        return S_FALSE;
    // A failed removal ends the move here, so the items are not added to the target while still in
    // the source.
    const HRESULT hr = RemoveFromBkmFolder(catalog, sourceId, ids);
    if (FAILED(hr))
        return hr;
    return AddToBkmFolder(catalog, targetId, ids);
}

std::wstring MakePreviewFileName(const std::wstring& displayName, const std::wstring& extension)
{
    // No dot is put in between, so the extension must bring its own: "Notes" and ".txt" give
    // "Notes.txt". Only the title goes through the clean-up.
    return FileNameFromTitle(displayName) + extension;
}

bool SaveStoredPreview(const CVQISPtr& item, const std::wstring& startFolder)
{
    try {
        VQVerifyNotNull(item.get());
        const auto previews = VQScan::FindItemCatalogModule<VQISPreview::CCatModuleI>(item, GUID_CM_ISPreview,
                                                                                      IID_VQISPreviewCatModuleI);
        VQVerifyNotNull(previews.get());
        VQISPreview::CISPreviewDataVector stored;
        ThrowIfFailed(previews->GetPreviews(item->GetID(), stored));
        // Just the first stored preview is considered. If it is missing or of another kind, the
        // answer is false before any dialog appears, even when later entries exist.
        if (stored.empty() || !stored.front())
            return false;
        const DWORD kind = stored.front()->GetType();
        if (kind != VQISPreview::kPreviewJpeg && kind != VQISPreview::kPreviewText)
            return false;
        // This one flag picks the filter, the extension and the way of writing, which keeps the
        // three in step.
        const bool image = kind == VQISPreview::kPreviewJpeg;

        CFileDlgFilter filter;
        filter.Reset(CFileDlgFilter::kSeparatorBar);
        VQVerify(image ? filter.AddFilter(kImageFilterName, kImageFilterExt)
                       : filter.AddFilter(kTextFilterName, kTextFilterExt));
        const std::wstring extension = LoadResStringOrThrow(image ? kImageFilterExt : kTextFilterExt);
        QFileDialog dialog(nullptr);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(filter.ToNameFilters());
        // The suffix is passed without its dot, ".txt" as "txt", while the suggested name below
        // uses the extension as loaded.
        dialog.setDefaultSuffix(QString::fromStdWString(extension.starts_with(L'.') ? extension.substr(1) : extension));
        dialog.setDirectory(QString::fromStdWString(startFolder));
        dialog.selectFile(QString::fromStdWString(MakePreviewFileName(GetISDisplayName(item), extension)));
        std::wstring path;
        // No path means the user cancelled, which is answered with true so that the caller does
        // not take it for an error.
        if (!ExecFileDialogForPath(dialog, path))
            return true;

        CVQFilePtr data;
        // The content is fetched after a path has been chosen, so a cancelled dialog never loads
        // it.
        ThrowIfFailed(stored.front()->GetData(data));
        VQVerifyNotNull(data.get());
        if (image)
            CopyImage(*data, path);
        else
            WriteText(data, path);
        return true;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"SaveStoredPreview", error);
        return false;
    }
}

} // namespace QBUI
