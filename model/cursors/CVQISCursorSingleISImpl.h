/*
 * Keeps the item and two position flags, which the moves change and IsEOF and IsBOF report.
 */
#pragma once
// A cursor over one item.

#include "model/cursors/CVQISCursorI.h"

class CVQISCursorSingleISImpl : public CVQISCursorI {
public:
    explicit CVQISCursorSingleISImpl(CVQISPtr item) : m_item(std::move(item)) {}

    LONG GetKind() const override { return kISCursorKindForward; }
    HRESULT MoveNext() override;
    HRESULT GetCurrent(CVQISPtr& item) override;
    bool IsEOF() const override { return m_eof; }
    bool IsBOF() const override { return m_bof; }
    HRESULT MoveFirst() override;

private:
    CVQISPtr m_item;
    bool m_bof = true;
    // False even for a null item, which still counts as one entry: GetCurrent then answers S_OK
    // with null.
    bool m_eof = false;
};
