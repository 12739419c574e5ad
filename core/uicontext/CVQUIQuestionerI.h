#pragma once
// Puts a numbered question to the user. Callers set a default answer first: a question
// the questioner does not know leaves the answer record as it was.

#include "core/uicontext/UIQuestion.h"

#include <memory>

class CVQUIQuestionerI {
public:
    virtual ~CVQUIQuestionerI() = default;
    virtual void Ask(const SUIQuestion& question, SUIAnswer& answer) = 0;
};

using CVQUIQuestionerPtr = std::shared_ptr<CVQUIQuestionerI>;
