#pragma once
// The disc an item was scanned from: (owner flag set) the name of the item that holds the
// origin, the disc entry; (flag clear) the volume label. Empty when the item has no origin.

#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

class CVQISFieldTextGenOrigDiscImpl : public CVQISFieldTextStringTypeBaseImpl {
public:
    explicit CVQISFieldTextGenOrigDiscImpl(DWORD owner) : m_owner(owner) {}

    std::wstring GetText(const CVQISPtr& item) override;

private:
    DWORD m_owner;
};
