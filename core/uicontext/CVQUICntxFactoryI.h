#pragma once
// Makes UI contexts and their parts; the UI engine installs the window implementation in
// the factory holder.

#include "core/uicontext/CVQStatusTextI.h"
#include "core/uicontext/CVQUICntxI.h"
#include "core/uicontext/CVQUIQuestionerI.h"
#include "platform/win/WinTypes.h"

#include <memory>

class CVQUICntxFactoryI {
public:
    virtual ~CVQUICntxFactoryI() = default;
    virtual HRESULT CreateUICntx(CVQUICntxPtr& cntx) = 0;
    virtual HRESULT CreateStatusText(CVQStatusTextPtr& statusText) = 0;
    // E_UNEXPECTED when the factory holds no question table.
    virtual HRESULT CreateQuestioner(CVQUIQuestionerPtr& questioner) = 0;
};

using CVQUICntxFactoryPtr = std::shared_ptr<CVQUICntxFactoryI>;
