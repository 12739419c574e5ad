#pragma once
// A cursor over an array of item ids, each item loaded through the items module when it
// is asked for (the generic item tree lists an item's children this way). The cursor
// shares the array, so it stays valid however long the cursor lives.

#include "model/cursors/CVQISCursorI.h"

#include <cstddef>

class CVQISCursorIDArrayImpl : public CVQISCursorI {
public:
    CVQISCursorIDArrayImpl(std::shared_ptr<const ISIDArray> ids, CVQCatModuleISPtr module);
    CVQISCursorIDArrayImpl(ISIDArray ids, CVQCatModuleISPtr module);

    LONG GetKind() const override { return kISCursorKindForward; }
    HRESULT MoveNext() override;
    HRESULT GetCurrent(CVQISPtr& item) override;
    bool IsEOF() const override { return m_eof; }
    bool IsBOF() const override { return m_bof; }
    HRESULT MoveFirst() override;

private:
    std::shared_ptr<const ISIDArray> m_ids;
    CVQCatModuleISPtr m_module;
    std::size_t m_position = 0;
    bool m_bof = true;
    bool m_eof;
};
