#pragma once
// The factory of window UI contexts that the UI engine installs: contexts with a wait
// cursor, status texts that keep their text, and questioners that show the questions of
// the question table as task dialogs.

#include "core/uicontext/CVQUICntxFactoryI.h"
#include "core/uicontext/UIQuestion.h"

class CVQUICntxWndCBI;

class CVQUICntxFactoryWndImpl : public CVQUICntxFactoryI {
public:
    // owner (may be null) gives the window prompts belong to; it must outlive the factory
    // and what it makes.
    explicit CVQUICntxFactoryWndImpl(CVQUICntxWndCBI* owner);

    HRESULT CreateUICntx(CVQUICntxPtr& cntx) override;
    HRESULT CreateStatusText(CVQStatusTextPtr& statusText) override;
    // E_UNEXPECTED before SetQuestionTable.
    HRESULT CreateQuestioner(CVQUIQuestionerPtr& questioner) override;

    // table: ended by a row with id 0; must outlive the factory.
    void SetQuestionTable(const SUIQuestionDef* table) { m_table = table; }

private:
    CVQUICntxWndCBI* m_owner;
    const SUIQuestionDef* m_table = nullptr;
};
