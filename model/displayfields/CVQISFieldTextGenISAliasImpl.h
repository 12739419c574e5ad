#pragma once
// The item's display name: its alias, else its path part.

#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

class CVQISFieldTextGenISAliasImpl : public CVQISFieldTextStringTypeBaseImpl {
public:
    std::wstring GetText(const CVQISPtr& item) override;
};
