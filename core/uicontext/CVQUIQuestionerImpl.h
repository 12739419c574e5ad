#pragma once
// Asks through an executor the questions of a table, and remembers a Skip or Ignore that
// the user asked to keep (check box ticked) so the same question is not asked again by
// this questioner.

#include "core/uicontext/CVQUIQuestionExecI.h"
#include "core/uicontext/CVQUIQuestionerI.h"

#include <map>

class CVQUIQuestionerImpl : public CVQUIQuestionerI {
public:
    // table: ended by a row with id 0; must outlive the questioner.
    CVQUIQuestionerImpl(const SUIQuestionDef* table, CVQUIQuestionExecPtr executor);

    void Ask(const SUIQuestion& question, SUIAnswer& answer) override;

private:
    const SUIQuestionDef* m_table;
    CVQUIQuestionExecPtr m_executor;
    std::map<UINT, SUIAnswer> m_remembered;
};
