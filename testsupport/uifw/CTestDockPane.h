#pragma once
// A docking pane or pane container of a test's docking layout.

#include "uifw/views/CDockPaneI.h"

class CTestDockPane : public RKUIMFC::CDockPaneI {
public:
    explicit CTestDockPane(int type = 1, CDockPaneI* container = nullptr) : m_type(type), m_container(container) {}

    int GetType() override { return m_type; }
    CDockPaneI* GetContainer() override { return m_container; }
    void SetContainer(CDockPaneI* container) { m_container = container; }

private:
    int m_type;
    CDockPaneI* m_container;
};
