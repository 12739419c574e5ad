/*
 * Gives a new context stand-alone default objects for breaking, status text, progress and
 * questions, so these four members are set from construction on.
 */
#include "core/CVQUICntxBaseImpl.h"

#include "core/CNullBreakerImpl.h"
#include "core/CStatusTextNullImpl.h"
#include "core/CVQNonGUIProgressIndImpl.h"
#include "core/CVQUIQuestionerNullImpl.h"

CVQUICntxBaseImpl::CVQUICntxBaseImpl()
    : m_breaker(std::make_shared<CNullBreakerImpl>()),
      m_statusText(std::make_shared<CStatusTextNullImpl>()),
      m_progress(std::make_shared<CVQNonGUIProgressIndImpl>()),
      m_questioner(std::make_shared<CVQUIQuestionerNullImpl>())
{
}
