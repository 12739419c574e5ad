/*
 * Runs a list of start-up steps one after the other and reduces the outcome to true or false, with
 * the details in the log and the last-error object. What earlier steps did is not undone when a
 * later one fails.
 */
#include "scan/startup/StartupSteps.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"

#include <string>

namespace {

bool Fail(const wchar_t* operation, const SStartupStep& step, const CVQError& error)
{
    CRKLog::Instance().LogEntry(1, std::wstring(operation) + L": the step \"" + step.name +
                                       L"\" failed; the later steps were not run.");
    CRKLog::Instance().LogVQError(operation, error);
    CVQErrorGlobal::Store(error);
    return false;
}

} // namespace

bool RunStartupSteps(const wchar_t* operation, const std::vector<SStartupStep>& steps)
{
    // Returning from a handler is what ends the loop early; an empty list runs nothing and answers
    // true.
    for (const SStartupStep& step : steps) {
        try {
            step.run();
        } catch (const CVQError& e) {
            return Fail(operation, step, e);
        } catch (const CVQRCError&) {
            // The resource error carries no text: name the step, so that a broken
            // installation is told apart from a fault.
            return Fail(operation, step,
                        CVQError(E_FAIL, std::wstring(L"A text or picture of the program's resources is missing (") +
                                             step.name + L"). Please reinstall the program."));
        }
    }
    return true;
}
