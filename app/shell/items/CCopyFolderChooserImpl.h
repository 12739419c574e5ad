#pragma once
// The folder choice of the copy in the window UI: the program's folder-browse dialog with
// the instruction, the folder to start in and a validator that takes only existing folders.

#include "services/commands/copy/CVQFolderChooserI.h"

namespace QBUI {

class CCopyFolderChooserImpl : public CVQFolderChooserI {
public:
    bool ChooseFolder(const std::wstring& instruction, const std::wstring& initialFolder,
                      std::wstring& folder) override;
};

} // namespace QBUI
