#pragma once
// Items that have a driver of one of the names (tried in the order they were added);
// with no names nothing is accepted.

#include "model/filters/CVQISFilterI.h"

#include <string>
#include <vector>

class CVQISFilterDrvNameImpl : public CVQISFilterI {
public:
    void AddName(const std::wstring& name) { m_names.push_back(name); }
    bool Accept(const CVQISPtr& item) override;

private:
    std::vector<std::wstring> m_names;
};
