#pragma once
// The item's place in the catalogue: its catalogue path, or (folder flag set) the path of
// the folder holding it, with "/" between the folders as the user reads paths.

#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

class CVQISFieldTextGenCatLocationImpl : public CVQISFieldTextStringTypeBaseImpl {
public:
    explicit CVQISFieldTextGenCatLocationImpl(DWORD folder) : m_folder(folder) {}

    std::wstring GetText(const CVQISPtr& item) override;

private:
    DWORD m_folder;
};
