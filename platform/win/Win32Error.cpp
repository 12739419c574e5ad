/*
 * Turns errno values into Win32 codes and HRESULTs, keeps one last-error value per thread, and
 * looks up English texts for codes. Both lookups walk a constant table from the top and take the
 * first match. The errno path ends in a general failure code when nothing matches, while the text
 * path ends in an empty string. Only the two setters write the last error; converting a code or
 * fetching its text leaves it alone, so a caller who wants a failure remembered must go through a
 * setter.
 */
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <cstring>

namespace qbwin {

namespace {

// Each thread gets its own copy that starts at 0, so no lock is needed and a failure on one thread
// is not visible from another.
thread_local DWORD t_lastError = 0;

struct ErrnoEntry { int err; DWORD win32; };

// EACCES, EPERM and EISDIR all become ERROR_ACCESS_DENIED, and ENOSPC, EDQUOT and EFBIG all become
// ERROR_DISK_FULL, so the mapping cannot be reversed. A second row for the same errno would not be
// reached. The table tolerates aliases that share a number on Linux, such as EAGAIN and
// EWOULDBLOCK, which a switch would reject as duplicate cases.
const ErrnoEntry kErrnoTable[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EBUSY, ERROR_BUSY},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {EIO, ERROR_IO_DEVICE},
    {ENXIO, ERROR_NOT_READY},
    {ENODEV, ERROR_NOT_READY},
    {ENOMEDIUM, ERROR_NO_MEDIA_IN_DRIVE},
    {EMEDIUMTYPE, ERROR_UNRECOGNIZED_MEDIA},
    {ELOOP, ERROR_CANT_RESOLVE_FILENAME},
    {EMLINK, ERROR_TOO_MANY_LINKS},
    {ESPIPE, ERROR_SEEK},
    {EPIPE, ERROR_BROKEN_PIPE},
    {EAGAIN, ERROR_BUSY},
    {ETIMEDOUT, ERROR_TIMEOUT},
    {ECONNREFUSED, ERROR_CONNECTION_REFUSED},
    {ECANCELED, ERROR_CANCELLED},
    {ENOSYS, ERROR_CALL_NOT_IMPLEMENTED},
    {ENOTSUP, ERROR_NOT_SUPPORTED},
    {EILSEQ, ERROR_NO_UNICODE_TRANSLATION},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {ERANGE, ERROR_INSUFFICIENT_BUFFER},
};

// The code is unsigned, so the negative E_ constants below are cast to DWORD; list initialization
// would otherwise reject them as narrowing. The text points to a literal and needs no freeing.
struct MessageEntry { DWORD code; const wchar_t* text; };

// The texts that the program may show for Win32 failures.
const MessageEntry kMessages[] = {
    {ERROR_SUCCESS, L"The operation completed successfully.\r\n"},
    {ERROR_INVALID_FUNCTION, L"Incorrect function.\r\n"},
    {ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, L"The system cannot find the path specified.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, L"The system cannot open the file.\r\n"},
    {ERROR_ACCESS_DENIED, L"Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, L"The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, L"Not enough storage is available to process this command.\r\n"},
    {ERROR_BAD_FORMAT, L"An attempt was made to load a program with an incorrect format.\r\n"},
    {ERROR_INVALID_DATA, L"The data is invalid.\r\n"},
    {ERROR_OUTOFMEMORY, L"Not enough storage is available to complete this operation.\r\n"},
    {ERROR_INVALID_DRIVE, L"The system cannot find the drive specified.\r\n"},
    {ERROR_NOT_SAME_DEVICE, L"The system cannot move the file to a different disk drive.\r\n"},
    {ERROR_NO_MORE_FILES, L"There are no more files.\r\n"},
    {ERROR_WRITE_PROTECT, L"The media is write protected.\r\n"},
    {ERROR_NOT_READY, L"The device is not ready.\r\n"},
    {ERROR_CRC, L"Data error (cyclic redundancy check).\r\n"},
    {ERROR_SEEK, L"The drive cannot locate a specific area or track on the disk.\r\n"},
    {ERROR_WRITE_FAULT, L"The system cannot write to the specified device.\r\n"},
    {ERROR_READ_FAULT, L"The system cannot read from the specified device.\r\n"},
    {ERROR_GEN_FAILURE, L"A device attached to the system is not functioning.\r\n"},
    {ERROR_SHARING_VIOLATION, L"The process cannot access the file because it is being used by another process.\r\n"},
    {ERROR_LOCK_VIOLATION, L"The process cannot access the file because another process has locked a portion of the file.\r\n"},
    {ERROR_HANDLE_EOF, L"Reached the end of the file.\r\n"},
    {ERROR_HANDLE_DISK_FULL, L"The disk is full.\r\n"},
    {ERROR_NOT_SUPPORTED, L"The request is not supported.\r\n"},
    {ERROR_BAD_NETPATH, L"The network path was not found.\r\n"},
    {ERROR_NETWORK_ACCESS_DENIED, L"Network access is denied.\r\n"},
    {ERROR_BAD_NET_NAME, L"The network name cannot be found.\r\n"},
    {ERROR_FILE_EXISTS, L"The file exists.\r\n"},
    {ERROR_CANNOT_MAKE, L"The directory or file cannot be created.\r\n"},
    {ERROR_INVALID_PASSWORD, L"The specified network password is not correct.\r\n"},
    {ERROR_INVALID_PARAMETER, L"The parameter is incorrect.\r\n"},
    {ERROR_BROKEN_PIPE, L"The pipe has been ended.\r\n"},
    {ERROR_OPEN_FAILED, L"The system cannot open the device or file specified.\r\n"},
    {ERROR_BUFFER_OVERFLOW, L"The file name is too long.\r\n"},
    {ERROR_DISK_FULL, L"There is not enough space on the disk.\r\n"},
    {ERROR_CALL_NOT_IMPLEMENTED, L"This function is not supported on this system.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, L"The data area passed to a system call is too small.\r\n"},
    {ERROR_INVALID_NAME, L"The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {ERROR_MOD_NOT_FOUND, L"The specified module could not be found.\r\n"},
    {ERROR_PROC_NOT_FOUND, L"The specified procedure could not be found.\r\n"},
    {ERROR_DIR_NOT_EMPTY, L"The directory is not empty.\r\n"},
    {ERROR_BUSY, L"The requested resource is in use.\r\n"},
    {ERROR_ALREADY_EXISTS, L"Cannot create a file when that file already exists.\r\n"},
    {ERROR_FILENAME_EXCED_RANGE, L"The filename or extension is too long.\r\n"},
    {ERROR_MORE_DATA, L"More data is available.\r\n"},
    {ERROR_NO_MORE_ITEMS, L"No more data is available.\r\n"},
    {ERROR_DIRECTORY, L"The directory name is invalid.\r\n"},
    {ERROR_OPERATION_ABORTED, L"The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
    {ERROR_NO_MEDIA_IN_DRIVE, L"No media in drive.\r\n"},
    {ERROR_NO_UNICODE_TRANSLATION, L"No mapping for the Unicode character exists in the target multi-byte code page.\r\n"},
    {ERROR_IO_DEVICE, L"The request could not be performed because of an I/O device error.\r\n"},
    {ERROR_TOO_MANY_LINKS, L"An attempt was made to create more links on a file than the file system supports.\r\n"},
    {ERROR_NOT_FOUND, L"Element not found.\r\n"},
    {ERROR_CANCELLED, L"The operation was canceled by the user.\r\n"},
    {ERROR_CONNECTION_REFUSED, L"The remote computer refused the network connection.\r\n"},
    {ERROR_TIMEOUT, L"This operation returned because the timeout period expired.\r\n"},
    {ERROR_UNRECOGNIZED_MEDIA, L"The disk media is not recognized. It may not be formatted.\r\n"},
    {ERROR_INVALID_DATATYPE, L"The specified datatype is invalid.\r\n"},
    {ERROR_CANT_RESOLVE_FILENAME, L"The name of the file cannot be resolved by the system.\r\n"},
    {static_cast<DWORD>(E_FAIL), L"Unspecified error\r\n"},
    {static_cast<DWORD>(E_NOTIMPL), L"Not implemented\r\n"},
    {static_cast<DWORD>(E_NOINTERFACE), L"No such interface supported\r\n"},
    {static_cast<DWORD>(E_POINTER), L"Invalid pointer\r\n"},
    {static_cast<DWORD>(E_ABORT), L"Operation aborted\r\n"},
    {static_cast<DWORD>(E_UNEXPECTED), L"Catastrophic failure\r\n"},
};

} // namespace

// The first row maps 0 to ERROR_SUCCESS. Callers should take errno right after the failing call,
// because later library calls may overwrite it.
DWORD Win32FromErrno(int err)
{
    for (const auto& e : kErrnoTable)
        if (e.err == err)
            return e.win32;
    // An errno with no row becomes 31 and not 0, so an unknown failure cannot pass for success.
    return ERROR_GEN_FAILURE;
}

// Chains the errno table with HRESULT_FROM_WIN32: ENOENT becomes 2 and then 0x80070002, while 0
// stays 0, which is S_OK. An errno without a row gives 0x8007001F.
HRESULT HResultFromErrno(int err)
{
    return HRESULT_FROM_WIN32(static_cast<long>(Win32FromErrno(err)));
}

DWORD GetLastError() { return t_lastError; }
// The old value stays until someone on this thread stores 0 or another code; a later success does
// not clear it by itself.
void SetLastError(DWORD code) { t_lastError = code; }

// Lets a failing function record and return the code in one statement. An errno of 0 resets the
// stored value to ERROR_SUCCESS.
DWORD SetLastErrorFromErrno(int err)
{
    t_lastError = Win32FromErrno(err);
    return t_lastError;
}

// The mask test compares the whole upper half, so only failure codes of facility 7 are folded:
// 0x80070005 becomes 5 and finds "Access is denied." E_FAIL, 0x80004005, is left whole and matches
// its own row near the end of the table.
std::wstring SystemMessageText(DWORD code)
{
    // An HRESULT of the Win32 facility reads as its Win32 code.
    if ((code & 0xFFFF0000u) == 0x80070000u)
        code &= 0xFFFFu;
    for (const auto& m : kMessages)
        if (m.code == code)
            return m.text;
    // A code may have a constant but no text, as ERROR_NOT_OWNER has, so callers need a fallback
    // for the empty string.
    return {};
}

} // namespace qbwin
