#pragma once
// A cursor that remembers the ids of the items it has passed, so that it can move back:
// it reads its source cursor forward, once; going back and forward again over the ids it
// has collected costs no source call, and every later MoveFirst only returns to the first
// collected id. The items are loaded through the items module by id.
//
// MovePrev never clears EOF: after the end was reached the position moves back but the
// cursor stays at EOF until MoveFirst.

#include "model/cursors/CVQISCursorI.h"

#include <cstddef>
#include <deque>

class CVQISCursorKeySetImpl : public CVQISCursorI {
public:
    CVQISCursorKeySetImpl(CVQISCursorPtr source, CVQCatModuleISPtr module);

    LONG GetKind() const override { return kISCursorKindKeySet; }
    HRESULT MoveNext() override;
    HRESULT GetCurrent(CVQISPtr& item) override;
    bool IsEOF() const override { return m_eof; }
    bool IsBOF() const override { return m_bof; }
    HRESULT MoveFirst() override;
    HRESULT MovePrev() override;

private:
    // The source's current item's id; CVQError when the source has none.
    ULONGLONG SourceCurrentID();

    CVQISCursorPtr m_source;
    std::deque<ULONGLONG> m_ids;
    std::size_t m_position = 0;
    CVQCatModuleISPtr m_module;
    bool m_bof = true;
    bool m_eof = true;
};
