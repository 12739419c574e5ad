#pragma once
// Status codes of the catalogue and the string ids of its own messages.

#include "platform/win/WinTypes.h"

// The file is no catalogue of a known engine version: made by a version of the program that
// cannot read it, or by another program.
constexpr HRESULT VQ_E_CAT_UNKNOWN_ENGINE = static_cast<HRESULT>(0x80820067u);
// The catalogue file is damaged: its database does not read (the text says what SQLite or
// the check found).
constexpr HRESULT VQ_E_CAT_DAMAGED = static_cast<HRESULT>(0x80820069u);
// A save refused because the user chose to repair the damaged catalogue before saving it.
constexpr HRESULT VQ_E_CAT_REPAIR_FIRST = static_cast<HRESULT>(0x8082006Au);
// The catalogue file is held open by another program.
constexpr HRESULT VQ_E_CAT_FILE_LOCKED = static_cast<HRESULT>(0x80820068u);
// A module with this GUID is already loaded.
constexpr HRESULT VQ_E_CAT_MODULE_LOADED = static_cast<HRESULT>(0x80830065u);
// No factory is registered for the module GUID; also a data source asking for a database
// adapter that it is not registered for.
constexpr HRESULT VQ_E_CAT_NO_FACTORY = static_cast<HRESULT>(0x80830066u);
// A data source asked for a storage or folder adapter of a kind it is not registered with.
constexpr HRESULT VQ_E_CAT_WRONG_DS_KIND = static_cast<HRESULT>(0x80830067u);

// Messages (language string table).
// An engine-1.2 catalogue file, which this program cannot open.
constexpr UINT IDS_CAT_ENGINE12_NOT_SUPPORTED = 8201;
// A failed operation left the catalogue in memory unusable.
constexpr UINT IDS_CAT_NO_LONGER_VALID = 8202;
// A data source of the file is newer than the module that reads it.
constexpr UINT IDS_CAT_DS_VERSION_NEWER = 8203;
// Why a save cannot reach the catalogue file (%1 its path), each followed by the system's text.
constexpr UINT IDS_CAT_FILE_NOT_WRITABLE = 46000;
constexpr UINT IDS_CAT_FOLDER_GONE = 46001;
constexpr UINT IDS_CAT_FILE_GONE = 46002;
constexpr UINT IDS_CAT_NO_ROOM = 46003;
// The database engine undid the file's transaction after an error (%1 the path).
constexpr UINT IDS_CAT_CHANGES_LOST = 46004;
