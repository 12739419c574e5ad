#pragma once
// Combines filters, asked in the order they were added: mode 1 ("all") accepts when every
// filter does (also when there is none), any other mode ("any") when one does (never when
// there is none); each stops at the first answer that decides.

#include "model/filters/CVQISFilterI.h"

#include <vector>

class CVQISFilterCompositeImpl : public CVQISFilterI {
public:
    static constexpr LONG kModeAll = 1;
    static constexpr LONG kModeAny = 2;

    explicit CVQISFilterCompositeImpl(LONG mode) : m_mode(mode) {}
    void AddFilter(const CVQISFilterPtr& filter) { m_filters.push_back(filter); }
    bool Accept(const CVQISPtr& item) override;

private:
    std::vector<CVQISFilterPtr> m_filters;
    LONG m_mode;
};
