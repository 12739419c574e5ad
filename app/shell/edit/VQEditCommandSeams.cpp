/*
 * Holds one process-wide set of editing dialogs, created on first use, replaced whole and read by
 * reference.
 */
#include "app/shell/edit/VQEditCommandSeams.h"

namespace QBUI {

namespace {

SEditCommandSeams& Seams()
{
    static SEditCommandSeams seams;
    return seams;
}

} // namespace

void SetEditCommandSeams(SEditCommandSeams seams)
{
    Seams() = std::move(seams);
}

const SEditCommandSeams& GetEditCommandSeams()
{
    return Seams();
}

} // namespace QBUI
