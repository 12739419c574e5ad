/*
 * Brackets a scope with two log entries, relying on the destructor to write the second on return
 * or exception alike.
 */
#include "core/log/RKLogEnterFunction.h"

RKLogEnterFunction::RKLogEnterFunction(CRKLog& log, const wchar_t* operation) : m_log(log), m_operation(operation)
{
    m_log.LogEntry(RKLOG_LEVEL_INFO, L"Entering: " + std::wstring(m_operation ? m_operation : L""));
}

RKLogEnterFunction::~RKLogEnterFunction()
{
    m_log.LogEntry(RKLOG_LEVEL_INFO, L"Exiting: " + std::wstring(m_operation ? m_operation : L""));
}
