#pragma once
// Shows one question and collects the answer (a task dialog in the window implementation).

#include "core/uicontext/UIQuestion.h"

#include <memory>

class CVQUIQuestionExecI {
public:
    virtual ~CVQUIQuestionExecI() = default;
    // verification: the check box to offer, or null for none. Fills the answer and the
    // state of the check box.
    virtual void Ask(UINT kind, const SUIQuestionVerification* verification, const SUIQuestion& question,
                     SUIAnswer& answer) = 0;
};

using CVQUIQuestionExecPtr = std::shared_ptr<CVQUIQuestionExecI>;
