#pragma once
// The item's place on its medium: its physical path, or (folder flag set) the folder
// holding it; empty when the item has no physical path.

#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

class CVQISFieldTextGenOrigLocationImpl : public CVQISFieldTextStringTypeBaseImpl {
public:
    explicit CVQISFieldTextGenOrigLocationImpl(DWORD folder) : m_folder(folder) {}

    std::wstring GetText(const CVQISPtr& item) override;

private:
    DWORD m_folder;
};
