#include "core/uicontext/UIQuestion.h"

namespace {

// Question 1 (a failing item during a scan: Retry, Ignore, Cancel) offers a check box so
// that Ignore can hold for the rest of the operation.
constexpr SUIQuestionDef kQuestionTable[] = {
    {1, 3, 1, 9704},
    {2, 1, 0, 0},
    {3, 1, 0, 0},
    {4, 1, 0, 0},
    {5, 1, 0, 0},
    {6, 2, 0, 0},
    {7, 1, 0, 0},
    {8, 1, 0, 0},
    {9, 3, 0, 0},
    {10, 3, 0, 0},
    // Question 11 (items that an update would remove carry the user's notes or
    // categories) is answered Yes, No or Cancel.
    {11, 6, 0, 0},
    {0, 0, 0, 0},
};

const SUIQuestionDef* FindQuestion(UINT id, const SUIQuestionDef* table)
{
    if (!table || id == 0)
        return nullptr;
    for (const SUIQuestionDef* row = table; row->id != 0; ++row) {
        if (row->id == id)
            return row;
    }
    return nullptr;
}

} // namespace

const SUIQuestionDef* GetUIQuestionTable()
{
    return kQuestionTable;
}

bool GetQuestionKind(UINT id, const SUIQuestionDef* table, UINT& kind)
{
    const SUIQuestionDef* row = FindQuestion(id, table);
    if (!row)
        return false;
    kind = row->kind;
    return true;
}

bool GetQuestionVerification(UINT id, const SUIQuestionDef* table, UINT& textId, bool& mayRemember)
{
    const SUIQuestionDef* row = FindQuestion(id, table);
    if (!row || row->verificationTextId == 0)
        return false;
    textId = row->verificationTextId;
    mayRemember = (row->flags & UIQFLAG_MAY_REMEMBER) != 0;
    return true;
}

bool IsRememberableAnswer(UINT answer)
{
    return answer == UIANSWER_SKIP || answer == UIANSWER_IGNORE;
}
