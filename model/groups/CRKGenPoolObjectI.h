#pragma once
// An object that a CRKGenPool lends out. The pool asks only Init and IsValid.

#include "platform/win/WinTypes.h"

class CRKGenPoolObjectI {
public:
    virtual ~CRKGenPoolObjectI() = default;
    virtual HRESULT Init() = 0;
    virtual void Reset() = 0;
    virtual bool IsValid() const = 0;
    virtual HRESULT Revalidate() = 0;
};
