/*
 * Runs the recipe on itself during construction and passes it on in Clone, so each clone fills its
 * own message map.
 */
#include "testsupport/uifw/CTestController.h"

CTestController::CTestController(Recipe recipe, bool cloneEmpty) : m_recipe(std::move(recipe)), m_cloneEmpty(cloneEmpty)
{
    if (m_recipe)
        m_recipe(*this);
}

RKMVC::CControllerPtr CTestController::Clone()
{
    // Counted even when the answer is null; a clone's own count starts at 0.
    ++m_cloneCount;
    if (m_cloneEmpty)
        return nullptr;
    return std::make_shared<CTestController>(m_recipe, m_cloneEmpty);
}
