#pragma once
// A web link's address as an HTML anchor; empty for an item without a String "WLnkURL".
// The address is HTML-escaped in both the target and the text, so an address holding
// quotes or angle brackets cannot break out of the anchor.

#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

class CVQISFieldTextGenHyperLinkImpl : public CVQISFieldTextStringTypeBaseImpl {
public:
    std::wstring GetText(const CVQISPtr& item) override;
};
