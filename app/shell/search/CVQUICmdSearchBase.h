#pragma once
// The base of the search commands: runs a generic query over the open catalogue on a worker
// behind the wait dialog and shows what it found in a search-results view (the first one
// when results reuse their view, else a new one). A command object lives for one search.
//
// A search that fails on the worker is shown to the user (its error text, else 7170) and
// the results view keeps what it showed; a missing catalogue, module or view ends the run
// quietly (logged). GUI thread only.

#include "app/shell/search/VQSearchUI.h"
#include "fulltext/query/CQueryI.h"
#include "fulltext/parser/CQueryTermModifierI.h"

#include <cstdint>

class CVQCatalog;

namespace QBUI {

class CVQUICmdSearchBase {
public:
    static constexpr std::int32_t kNoLimit = -1;
    static constexpr UINT kWaitText = 10056;

    explicit CVQUICmdSearchBase(SSearchUIEnv env);
    virtual ~CVQUICmdSearchBase();
    CVQUICmdSearchBase(const CVQUICmdSearchBase&) = delete;
    CVQUICmdSearchBase& operator=(const CVQUICmdSearchBase&) = delete;

    // The most items a search answers; kNoLimit for all.
    void SetLimit(std::int32_t limit) { m_limit = limit; }
    std::int32_t GetLimit() const { return m_limit; }

protected:
    // The term modifier of the search over the catalogue; the base has none.
    virtual RKIdx::CQueryTermModifierPtr GetTermModifier(const CVQCatalog& catalog) const;
    // The query run and its items shown: S_OK, or the failure's code (a search failure
    // shown, anything else logged).
    HRESULT RunQuery(const RKGenSearch::CQueryPtr& query);

    const SSearchUIEnv& Env() const { return m_env; }

private:
    void Run(const RKGenSearch::CQueryPtr& query);
    CSearchResultsViewPtr GetResultsView();

    SSearchUIEnv m_env;
    std::int32_t m_limit = kNoLimit;
    RKUIMFC::CAppViewPtr m_resultsView;
};

// The search of the catalogue that the worker runs: its attribute-search module's answer
// into ids. Any thread.
HRESULT SearchCatalogItems(const std::shared_ptr<CVQCatalog>& catalog, const RKGenSearch::CQueryPtr& query,
                           const RKIdx::CQueryTermModifierPtr& modifier, std::vector<std::uint64_t>& ids);

} // namespace QBUI
