#pragma once
// An items module that holds nothing: every look-up and change fails with E_NOTIMPL, the
// questions answer false and marks are dropped. A base for stand-ins that answer only a
// few operations.

#include "model/item/CVQCatModuleISI.h"

class CVQCatModuleISNullImpl : public CVQCatModuleISI {
public:
    void SetISDirty(ULONGLONG, UINT) override {}
    HRESULT CreateRootIS(UINT, const SRootTexts&, const std::wstring&, int, ULONGLONG*) override { return E_NOTIMPL; }
    HRESULT GetIS(ULONGLONG, std::shared_ptr<CVQISI>&) override { return E_NOTIMPL; }
    HRESULT GetISParentID(ULONGLONG, ULONGLONG&) override { return E_NOTIMPL; }
    HRESULT GetRootIS(UINT, std::shared_ptr<CVQISI>&) override { return E_NOTIMPL; }
    HRESULT CreateIS(std::shared_ptr<CVQISI>&) override { return E_NOTIMPL; }
    HRESULT AttachIS(const std::shared_ptr<CVQISI>&, const std::shared_ptr<CVQISI>&) override { return E_NOTIMPL; }
    HRESULT DeleteIS(const std::vector<ULONGLONG>&) override { return E_NOTIMPL; }
    bool CanMoveIS(const std::shared_ptr<CVQISI>&) override { return false; }
    bool CanMoveISTo(const std::shared_ptr<CVQISI>&, const std::shared_ptr<CVQISI>&) override { return false; }
    HRESULT MoveIS(const std::shared_ptr<CVQISI>&, const std::shared_ptr<CVQISI>&) override { return E_NOTIMPL; }
    HRESULT ResetISAttrs(const std::shared_ptr<CVQISI>&) override { return E_NOTIMPL; }
    HRESULT GetRootEntry(UINT, SRootTexts*, ULONGLONG*) override { return E_NOTIMPL; }
    HRESULT CollectISSubtree(ULONGLONG, bool, bool, std::vector<ULONGLONG>&) override { return E_NOTIMPL; }
    HRESULT GetISCount(DWORD&) override { return E_NOTIMPL; }
    std::shared_ptr<CVQCatModuleISCtgI> GetCategoriesModule() const override { return {}; }
};
