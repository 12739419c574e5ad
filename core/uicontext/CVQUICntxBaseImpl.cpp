/*
 * Gives each part a do-nothing or unwatched default at construction, so the getters return a
 * usable object until a setter stores another pointer, which is taken unchecked.
 */
#include "core/uicontext/CVQUICntxBaseImpl.h"

#include "core/uicontext/CNullBreakerImpl.h"
#include "core/uicontext/CStatusTextNullImpl.h"
#include "core/uicontext/CVQNonGUIProgressIndImpl.h"
#include "core/uicontext/CVQUIQuestionerNullImpl.h"

CVQUICntxBaseImpl::CVQUICntxBaseImpl()
    : m_breaker(std::make_shared<CNullBreakerImpl>()),
      m_statusText(std::make_shared<CStatusTextNullImpl>()),
      m_progress(std::make_shared<CVQNonGUIProgressIndImpl>()),
      m_questioner(std::make_shared<CVQUIQuestionerNullImpl>())
{
}
