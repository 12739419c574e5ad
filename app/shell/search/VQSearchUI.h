#pragma once
// What the search commands act on: the main window (owner of their boxes and of the wait
// dialog), the UI engine (views, UI context) and the two views of other parts of the
// program that they use. GUI thread only.

#include "app/shell/search/CSearchFormViewI.h"
#include "app/shell/search/CSearchResultsViewI.h"

#include <functional>
#include <memory>

class CVQUIEngine;
class QWidget;

namespace QBUI {

struct SSearchUIEnv {
    QWidget* owner = nullptr;
    std::shared_ptr<CVQUIEngine> engine;
    // The results interface of a search-results view and the form interface of the
    // search-form view (empty answers: the view does not offer it). While a function is
    // empty, the commands that need it are disabled.
    std::function<CSearchResultsViewPtr(const RKUIMFC::CAppViewPtr&)> resultsOf;
    std::function<CSearchFormViewPtr(const RKUIMFC::CAppViewPtr&)> formOf;
};

// The seams for the real views, which answer the interfaces by their ids.
CSearchResultsViewPtr QuerySearchResultsView(const RKUIMFC::CAppViewPtr& view);
CSearchFormViewPtr QuerySearchFormView(const RKUIMFC::CAppViewPtr& view);

} // namespace QBUI
