#pragma once
// A controller for routing tests: its handlers are added to its message map by the test;
// Clone gives a fresh controller built by the same recipe, or none.

#include "uifw/mvc/CController.h"

#include <functional>
#include <memory>

class CTestController : public RKMVC::CController {
public:
    using Recipe = std::function<void(CTestController&)>;

    // recipe fills the message map (also of every clone); cloneEmpty: Clone answers none.
    explicit CTestController(Recipe recipe = {}, bool cloneEmpty = false);

    RKMVC::CControllerPtr Clone() override;
    int GetCloneCount() const { return m_cloneCount; }

private:
    Recipe m_recipe;
    bool m_cloneEmpty;
    int m_cloneCount = 0;
};
