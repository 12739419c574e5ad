#pragma once
// The questioner of operations without a user interface: every question is cancelled.

#include "core/uicontext/CVQUIQuestionerI.h"

class CVQUIQuestionerNullImpl : public CVQUIQuestionerI {
public:
    void Ask(const SUIQuestion&, SUIAnswer& answer) override { answer.answer = UIANSWER_CANCEL; }
};
