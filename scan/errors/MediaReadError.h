#pragma once
// The error that the readers of media content (audio and video drivers, the video preview
// creator) leave in the last-error object when reading a file failed: code 0x8080000B with
// the text of language string 7105, which the scan shows the user. Its one insert is empty,
// or the caught error's own words after a space when it has any beyond the system's text of
// its code (a library that cannot be loaded, named by the extractor or by this process).
// The reader itself answers the code of the error it caught. A file on which the extractor
// reading it stopped (crashed, killed at a limit, timed out) keeps its own error instead:
// VQ_E_EXTRACTOR_STOPPED, "The reader stopped on the file "<path>"."; so does a cancelled scan's
// E_ABORT.

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"

#include <functional>

namespace VQScan {

inline constexpr UINT kIdsMediaReadError = 7105;
inline constexpr HRESULT VQ_E_MEDIA_READ = static_cast<HRESULT>(0x8080000Bu);

// Stores the media read error as the last error. Without the language text (a broken
// installation) the code is stored with the description of the caught error.
void StoreMediaReadError(const CVQError& caught);

// A media driver's step in the scan-service frame (log: the scan log when the scan logs):
// a CVQError thrown by the step stores the media read error, is logged under the
// operation's name and its code answered.
HRESULT RunMediaReadStep(CRKLog* log, const wchar_t* operation, const std::function<HRESULT()>& step);

// Whether the file at the path (not followed when it is a link) is a regular file of no
// bytes: it holds no media of any kind, so its readers pass it by and nothing failed.
bool IsEmptyFile(const std::wstring& diskPath);

} // namespace VQScan
