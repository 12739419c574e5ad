#pragma once
// Traces a named operation: "Entering: <name>" when made, "Exiting: <name>" when it
// goes, however the operation ends. Both at level 4. The name is not copied: it must
// outlive the object (a string literal).

#include "core/log/CRKLog.h"

class RKLogEnterFunction {
public:
    RKLogEnterFunction(CRKLog& log, const wchar_t* operation);
    virtual ~RKLogEnterFunction();
    RKLogEnterFunction(const RKLogEnterFunction&) = delete;
    RKLogEnterFunction& operator=(const RKLogEnterFunction&) = delete;

private:
    CRKLog& m_log;
    const wchar_t* m_operation;
};
