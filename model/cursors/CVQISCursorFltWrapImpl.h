#pragma once
// A cursor through a filter: MoveFirst and MoveNext skip the items the filter rejects.
// Every other operation is the inner cursor's (MovePrev does not filter on the way back).

#include "model/cursors/CVQISCursorI.h"
#include "model/filters/CVQISFilterI.h"

class CVQISCursorFltWrapImpl : public CVQISCursorI {
public:
    CVQISCursorFltWrapImpl(CVQISCursorPtr inner, CVQISFilterPtr filter);

    LONG GetKind() const override { return m_inner->GetKind(); }
    HRESULT MoveNext() override;
    HRESULT GetCurrent(CVQISPtr& item) override { return m_inner->GetCurrent(item); }
    bool IsEOF() const override { return m_inner->IsEOF(); }
    bool IsBOF() const override { return m_inner->IsBOF(); }
    HRESULT MoveFirst() override;
    HRESULT MovePrev() override { return m_inner->MovePrev(); }
    HRESULT Spare1(LONG value) override { return m_inner->Spare1(value); }
    HRESULT Spare2(LONG value) override { return m_inner->Spare2(value); }

private:
    // From the inner cursor's answer on: the first accepted item, or the inner failure.
    HRESULT SkipRejected(HRESULT hr);

    CVQISCursorPtr m_inner;
    CVQISFilterPtr m_filter;
};
