#pragma once
// The browse-for-folder dialog as the copy-files command uses it (the window code
// implements it): only folders with a file-system path, an edit box, the path validated.

#include <memory>
#include <string>

class CVQFolderChooserI {
public:
    virtual ~CVQFolderChooserI() = default;
    // True with the chosen folder; false when the user cancelled or the choice has no
    // file-system path.
    virtual bool ChooseFolder(const std::wstring& instruction, const std::wstring& initialFolder,
                              std::wstring& folder) = 0;
};

using CVQFolderChooserPtr = std::shared_ptr<CVQFolderChooserI>;
