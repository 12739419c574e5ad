#pragma once
// Finding a catalogued file on the media present now: at its stored physical path while
// the medium it was scanned from is still there, else at the same path on another drive
// that holds the same disc. Then an accessor that reads it from there, the file itself,
// and the disk path of an item inside a storage.

#include "model/access/CAccessorI.h"
#include "model/access/CVQStrProcI.h"
#include "model/item/CVQISI.h"
#include "model/origins/CVQInfOriginI.h"

#include "core/storage/CVQFSBindableStorageI.h"

#include <string>

// True and the current path of the item's file; false when no present medium holds it
// (always for archive members, virtual folders and web links).
bool LocateISFile(const CVQISPtr& item, std::wstring* path = nullptr);
// The path exists and the volume holding it matches the origin on serial, label, drive
// kind and drive root.
bool IsFileOnOriginMedium(const CVQInfOriginI& origin, const std::wstring& path);
// The first present drive whose volume matches the origin under flags (CompareInfOrigins)
// and holds the path with its drive root replaced by the drive's. With the drive-kind bit
// only drives of the origin's type are asked (every optical drive for an optical kind).
// Network drives are asked only for a network origin: a slow mount is not probed for a
// disc.
bool FindFileOnOtherDrives(const CVQInfOriginI& origin, const std::wstring& path, DWORD flags, std::wstring& found);
// An accessor that reads the item from where LocateISFile finds it, and the storage that
// holds the item's element: the code of OpenParentStorage (the accessor handed out when
// not negative), or E_FAIL when the file was not found or a step failed.
HRESULT OpenISAccessorOnMedia(const CVQISPtr& item, VQAcc::CAccessorPtr& accessor,
                              std::shared_ptr<CVQStorageI>& storage);
// OpenISAccessorOnMedia, then the item's element opened for reading in that storage.
HRESULT OpenISFile(const CVQISPtr& item, VQAcc::CAccessorPtr& accessor, std::shared_ptr<CVQFileI>& file);
// For a member of an archive (an item no direct medium reaches, below a file one does):
// the archive file is found as LocateISFile finds a file, and the member's accessor made to
// read it from there; the storage that holds the member, and the item that holds the
// archive. HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when no present medium holds the
// archive, E_FAIL for an item inside no archive, else the failing step's code.
HRESULT OpenISMemberStorage(const CVQISPtr& item, VQAcc::CAccessorPtr& accessor, std::shared_ptr<CVQStorageI>& storage,
                            CVQISPtr* archive = nullptr);
// The member's element in that storage opened for reading.
HRESULT OpenISMemberFile(const CVQISPtr& item, const std::shared_ptr<CVQStorageI>& storage,
                         std::shared_ptr<CVQFileI>& file);
// Empty when the storage is empty or cannot name disk paths.
std::shared_ptr<CVQFSBindableStorageI> QueryFSBindableStorage(const std::shared_ptr<CVQStorageI>& storage);
// The disk path of the storage itself (self) or of the item's element in it; E_FAIL on a
// CVQError (a storage without disk paths, an element name leading out of the storage).
HRESULT BindISToFS(const CVQISPtr& item, const std::shared_ptr<CVQStorageI>& storage, bool self,
                   std::wstring& diskPath);
// The item's accessor made with the processor, its parent storage, and the disk path of
// the item in it (the storage's own when it is the item); the failing step's code.
HRESULT BindISToFSWithProcessor(const CVQISPtr& item, const CVQStrProcPtr& processor, VQAcc::CAccessorPtr& accessor,
                                std::wstring& diskPath);
