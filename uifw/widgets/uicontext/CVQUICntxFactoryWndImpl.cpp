/*
 * Creates the objects through which code talks to the user in a windowed program; status text goes
 * to a null implementation, and questions are run by an executor tied to the owner window.
 */
#include "uifw/widgets/uicontext/CVQUICntxFactoryWndImpl.h"

#include "core/uicontext/CStatusTextNullImpl.h"
#include "core/uicontext/CVQUIQuestionerImpl.h"
#include "uifw/widgets/uicontext/CVQUICntxWndImpl.h"
#include "uifw/widgets/uicontext/CVQUIQuestionExecWndImpl.h"

CVQUICntxFactoryWndImpl::CVQUICntxFactoryWndImpl(CVQUICntxWndCBI* owner) : m_owner(owner) {}

HRESULT CVQUICntxFactoryWndImpl::CreateUICntx(CVQUICntxPtr& cntx)
{
    cntx = std::make_shared<CVQUICntxWndImpl>();
    return S_OK;
}

HRESULT CVQUICntxFactoryWndImpl::CreateStatusText(CVQStatusTextPtr& statusText)
{
    statusText = std::make_shared<CStatusTextNullImpl>();
    return S_OK;
}

HRESULT CVQUICntxFactoryWndImpl::CreateQuestioner(CVQUIQuestionerPtr& questioner)
{
    // A questioner cannot be built without the table; in that case the caller's pointer stays
    // unchanged.
    if (!m_table)
        return E_UNEXPECTED;
    questioner = std::make_shared<CVQUIQuestionerImpl>(m_table, std::make_shared<CVQUIQuestionExecWndImpl>(m_owner));
    return S_OK;
}
