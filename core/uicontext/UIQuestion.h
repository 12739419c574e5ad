#pragma once
// Numbered questions that long operations put to the user: the question and answer
// records, the question table and its look-ups.

#include "platform/win/WinTypes.h"

#include <array>
#include <string>

struct SUIQuestion {
    UINT id = 0;
    std::wstring message;
    std::wstring detail;
};

struct SUIAnswer {
    UINT answer = 0;
    bool verified = false; // the user ticked the question's check box
    std::array<std::wstring, 3> texts; // travel with the answer, untouched by the questioner
};

// Answers.
enum : UINT {
    UIANSWER_OK = 0,
    UIANSWER_CANCEL = 1,
    UIANSWER_RETRY = 2,
    UIANSWER_ABORT = 3,
    UIANSWER_SKIP = 4,
    UIANSWER_YES = 5,
    UIANSWER_NO = 6,
    UIANSWER_IGNORE = 7,
};

// Bit 0 of the flags: the answer may be remembered when the check box is ticked.
constexpr UINT UIQFLAG_MAY_REMEMBER = 1;

// One row of a question table; a table ends with a row whose id is 0.
struct SUIQuestionDef {
    UINT id;
    UINT kind;
    UINT flags;
    UINT verificationTextId; // 0: the question has no check box
};

// What the executor needs to show the check box of a question.
struct SUIQuestionVerification {
    UINT textId = 0;
    bool mayRemember = false;
};

// The program's question table (the one the window factory is given).
const SUIQuestionDef* GetUIQuestionTable();

bool GetQuestionKind(UINT id, const SUIQuestionDef* table, UINT& kind);
// False when the id is absent or its question has no check box.
bool GetQuestionVerification(UINT id, const SUIQuestionDef* table, UINT& textId, bool& mayRemember);
// Skip and Ignore may be remembered; anything else is asked again.
bool IsRememberableAnswer(UINT answer);
