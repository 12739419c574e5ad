#pragma once
// Runs named start-up steps in order. The first step that raises a CVQError stops the
// run: the error is logged under the operation's name with the step's name, left in the
// last-error object for the caller, and the answer is false. A missing resource
// (CVQRCError, which carries no text) is turned into such an error naming the step.
// Other exceptions pass.

#include <functional>
#include <vector>

struct SStartupStep {
    const wchar_t* name;
    std::function<void()> run;
};

bool RunStartupSteps(const wchar_t* operation, const std::vector<SStartupStep>& steps);
