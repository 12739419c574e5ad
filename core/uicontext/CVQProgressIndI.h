#pragma once
// The progress of one long operation (or of one step of it): a range, a position inside it
// and a text. A listener is told of every change.

#include "core/uicontext/CVQProgressUII.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CVQProgressIndI {
public:
    virtual LONG GetPos() = 0;
    // Range = [lower, upper], position = lower.
    virtual void Start(LONG lower, LONG upper) = 0;
    virtual void GetRange(LONG& lower, LONG& upper) = 0;
    virtual void SetPos(LONG pos) = 0;
    virtual void Advance(LONG step) = 0;
    virtual void SetText(const std::wstring& text) = 0;
    virtual std::wstring GetText() = 0;
    virtual void SetListener(const CVQProgressUIPtr& listener) = 0;
    virtual ~CVQProgressIndI() = default;
};

using CVQProgressIndPtr = std::shared_ptr<CVQProgressIndI>;
