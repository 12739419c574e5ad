#pragma once
// A cursor over catalogue items, one at a time, with HRESULT answers: kISCursorEnd
// (0x80070026) at the end, E_UNEXPECTED for what the cursor's state or kind does not
// allow. Cursor operations never let a CVQError out; they answer its code. Callers start
// every cursor with MoveFirst.

#include "model/item/CVQISI.h"

#include <memory>

inline constexpr HRESULT kISCursorEnd = STRSAFE_E_END_OF_FILE;

// Kinds answered by GetKind: the id-array, single-item and walking cursors, the collection
// cursor, and the key-set cursor (the only one that can move back).
inline constexpr LONG kISCursorKindForward = 2;
inline constexpr LONG kISCursorKindCollection = 3;
inline constexpr LONG kISCursorKindKeySet = 7;

class CVQISCursorI {
public:
    virtual ~CVQISCursorI() = default;
    virtual LONG GetKind() const = 0;
    virtual HRESULT MoveNext() = 0;
    virtual HRESULT GetCurrent(CVQISPtr& item) = 0;
    virtual bool IsEOF() const = 0;
    virtual bool IsBOF() const = 0;
    virtual HRESULT MoveFirst() = 0;
    virtual HRESULT MovePrev() { return E_UNEXPECTED; }
    // Two spare operations without a use in this program.
    virtual HRESULT Spare1(LONG value)
    {
        (void)value;
        return E_UNEXPECTED;
    }
    virtual HRESULT Spare2(LONG value)
    {
        (void)value;
        return E_UNEXPECTED;
    }
    // Before the first item and past the last at once: a cursor over nothing.
    virtual bool IsEmpty() const { return IsEOF() && IsBOF(); }
};

using CVQISCursorPtr = std::shared_ptr<CVQISCursorI>;
