/*
 * Builds the catalogue's errors by pairing a status code with a text from the string table, and
 * records failed writes. The two errors that name a file go through WithReason, which keeps the
 * code of the underlying error and adds its description.
 */
#include "catalog/module/CatalogErrors.h"

#include "catalog/module/CatalogCodes.h"
#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"
#include "platform/win/WinTypes.h"

CVQError MakeCatalogError(HRESULT code, UINT stringId)
{
    std::wstring text;
    if (!LoadResString(stringId, text))
        text = kInternalErrorText;
    return CVQError(code, text);
}

CVQError MakeNoLongerValidError(HRESULT code) { return MakeCatalogError(code, IDS_CAT_NO_LONGER_VALID); }

namespace {

// The words of the string id with the path, then the reason on a line of its own.
CVQError WithReason(UINT stringId, const std::wstring& path, const CVQError& why)
{
    std::wstring text;
    if (!LoadResString(stringId, text))
        text = kInternalErrorText;
    const std::wstring::size_type at = text.find(L"%1");
    // Only the first mark is replaced, and a text without one is left as it is, so the path is
    // then not named.
    if (at != std::wstring::npos)
        text.replace(at, 2, path);
    if (!why.GetDescription().empty())
        text += L"\n" + why.GetDescription();
    return CVQError(why.GetCode(), text);
}

} // namespace

CVQError MakeFileNotWritableError(const std::wstring& path, const CVQError& why)
{
    UINT words = IDS_CAT_FILE_NOT_WRITABLE;
    // The system code only selects the wording: ERROR_DISK_FULL (112) arrives as 0x80070070 and
    // picks the no-room text, while an unlisted code keeps the general one.
    switch (static_cast<DWORD>(why.GetCode())) {
    case static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)): words = IDS_CAT_FOLDER_GONE; break;
    case static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)): words = IDS_CAT_FILE_GONE; break;
    case static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_DISK_FULL)): words = IDS_CAT_NO_ROOM; break;
    default: break;
    }
    return WithReason(words, path, why);
}

CVQError MakeChangesLostError(const std::wstring& path, const CVQError& why)
{
    return WithReason(IDS_CAT_CHANGES_LOST, path, why);
}

bool AnswerFailedWrite(const wchar_t* operation, const CVQError& e)
{
    // Stored before logging, so an exception from the log cannot cost the caller the error.
    CVQErrorGlobal::Store(e);
    try {
        CRKLog::Instance().LogVQError(operation, e);
    } catch (...) {
        // Only memory can run out writing the line; the error is stored for the caller.
    }
    return false;
}
