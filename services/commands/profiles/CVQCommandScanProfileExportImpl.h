#pragma once
// Writes the chosen scan profiles as files into a disk folder (made when missing).

#include "services/commands/profiles/CVQCommandScanProfileExpImpBaseImpl.h"

class CVQCommandScanProfileExportImpl : public CVQCommandScanProfileExpImpBaseImpl {
public:
    // True when every chosen profile was written; false when the folder cannot be opened or
    // made, or a profile could not be copied. The UI context is not used.
    bool Execute(const CVQUICntxPtr& uiContext) override;
};
