#pragma once
// The process-wide holder of the UI-context factory that the UI engine installs, and of
// the application title that question windows show. Read from worker threads (cloning a
// context for a background operation), so it is locked.

#include "core/uicontext/CVQUICntxFactoryI.h"

#include <mutex>
#include <string>

class CVQUICntxFactoryHolder {
public:
    CVQUICntxFactoryPtr GetFactory() const;
    void SetFactory(const CVQUICntxFactoryPtr& factory);
    std::wstring GetAppTitle() const;
    void SetAppTitle(const std::wstring& title);

private:
    mutable std::mutex m_mutex;
    CVQUICntxFactoryPtr m_factory;
    std::wstring m_appTitle;
};

// Created on first use, destroyed at exit; a use after that throws "Dead Reference Detected".
CVQUICntxFactoryHolder& GetUICntxFactoryHolder();

// A new context from the installed factory for an operation that runs beside the source's:
// it shares the source's breaker and status text, gets a fresh questioner (no remembered
// answers carried over) and keeps its own progress indicator. False when no context could
// be made.
bool CloneUICntx(const CVQUICntxPtr& source, CVQUICntxPtr& cntx);
