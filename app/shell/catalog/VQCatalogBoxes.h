#pragma once
// The task dialogs of the catalogue maintenance commands: the confirmation before a repair
// or compaction and the box that reports its outcome. Both are owned by the calling thread's
// main window, carry the application title and let their links write a mail to support.
// GUI thread.

#include "platform/win/WinTypes.h"

#include <QString>

namespace QBUI {

// A language string as the toolkit's text; CVQRCError when it is missing.
QString LoadResQString(UINT id);

// "Repair": the button of the boxes about a damaged catalogue file that mends it.
inline constexpr UINT kDamagedFileRepairText = 46205;

// The confirmation's button ids: go on (text 9754) and Cancel (text 2).
inline constexpr int kConfirmGoOn = 1;
inline constexpr int kConfirmCancel = 2;

// Information icon, the instruction and content texts: true only when the user chose to go on.
bool ConfirmCatalogOperation(UINT instructionId, UINT contentId);

// OK only; a success code shows the information icon and instruction 7169, a failure code the
// error icon and instruction 7170; the content text is contentId.
void ShowCatalogOperationResult(HRESULT hr, UINT contentId);

} // namespace QBUI
