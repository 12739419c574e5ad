#pragma once
// What item commands do to catalogue data: a new virtual folder under an item, adding
// items to, removing them from and moving them between bookmark folders, and saving an
// item's stored preview to a file. GUI thread; errors end an operation (logged) and are
// answered as said.

#include "model/item/CVQISI.h"

#include <functional>
#include <string>
#include <vector>

class CVQAppModelISViewImpl;
class CVQCatalog;

namespace QBUI {

// The name of the folder is the string nameId. The observers of the item-view model get
// 5001 for the new item. False on an error.
bool CreateVirtualFolderUI(const CVQISPtr& parent, CVQISPtr& made, UINT nameId, WORD iconIndex,
                           CVQAppModelISViewImpl* viewModel);
// The same with the name given (false as well for a name IsValidObjectName refuses).
bool CreateVirtualFolderUI(const CVQISPtr& parent, CVQISPtr& made, const std::wstring& name, WORD iconIndex,
                           CVQAppModelISViewImpl* viewModel);

// The bookmark-folder picker: true with the chosen folder and whether the user asked to
// open it afterwards; false when cancelled.
using BkmFolderPicker = std::function<bool(UINT titleId, ULONGLONG& folderId, bool& openFolder)>;
// 0 with the folder when one was chosen, 1 with folder 0 when cancelled. A folder the user
// asked to open is the last bookmark folder from then on (the model's remembered target,
// which "Add to Last Bookmark Folder" takes); openFolder tells the command to show it once
// it has done its work.
int PickBkmFolder(const BkmFolderPicker& picker, UINT titleId, ULONGLONG& folderId, bool& openFolder,
                  CVQAppModelISViewImpl* viewModel);

// The items join (leave) the folder in the bookmark-folders module of the open catalogue;
// then the views are told that the folder changed. 0 on success, else the failure's code.
HRESULT AddToBkmFolder(const std::shared_ptr<CVQCatalog>& catalog, ULONGLONG folderId,
                       const std::vector<ULONGLONG>& ids);
HRESULT RemoveFromBkmFolder(const std::shared_ptr<CVQCatalog>& catalog, ULONGLONG folderId,
                            const std::vector<ULONGLONG>& ids);
// Removes from the source, then adds to the target; nothing when they are the same folder.
HRESULT MoveBetweenBkmFolders(const std::shared_ptr<CVQCatalog>& catalog, ULONGLONG sourceId, ULONGLONG targetId,
                              const std::vector<ULONGLONG>& ids);

// The file name a saved preview is offered under: the display name without path
// separators and control characters (and not "." or ".."), then the extension.
std::wstring MakePreviewFileName(const std::wstring& displayName, const std::wstring& extension);

// Asks for the file (starting in startFolder) and writes the item's first stored preview
// there: an image byte for byte, a text line by line as a new UTF-8 text file. True when
// written or when the user cancelled; false when the item has no preview of a known kind
// or on an error.
bool SaveStoredPreview(const CVQISPtr& item, const std::wstring& startFolder);

} // namespace QBUI
