#pragma once
// A cursor over a breadth-first walk (the start item unless skipped, then its subtree).
// It stands on its first item from construction on and never reports BOF; EOF means there
// is no current item.

#include "model/cursors/CVQISCursorI.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"

class CVQISCursorWlkImpl : public CVQISCursorI {
public:
    // Runs MoveFirst; a failure other than the end (a children load that fails) raises
    // CVQError with its code. A walk that gives nothing leaves the cursor at EOF.
    CVQISCursorWlkImpl(CVQISPtr start, bool skipStart);

    LONG GetKind() const override { return kISCursorKindForward; }
    HRESULT MoveNext() override;
    HRESULT GetCurrent(CVQISPtr& item) override;
    bool IsEOF() const override { return !m_current; }
    bool IsBOF() const override { return false; }
    HRESULT MoveFirst() override;

private:
    CVQHorISTreeWalkerImpl m_walker;
    CVQISPtr m_start;
    bool m_skipStart;
    CVQISPtr m_current;
};
