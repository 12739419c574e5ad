#pragma once
// The hierarchical progress indicator. An operation splits its range among its steps;
// each step drives its own child indicator, and every change of a child moves the parent
// across the child's sub-range in proportion, up to the top, whose listener shows it.
//
// Always held by a shared pointer: the indicator hands itself to its listener, and its
// children refer to it weakly, so a child that outlives its parent stops reporting instead
// of touching freed memory. One operation drives one chain from one thread: no lock.

#include "core/uicontext/CVQPrgIndObjectI.h"
#include "core/uicontext/CVQPrgIndParentI.h"
#include "core/uicontext/CVQSharedProgressContainerI.h"

#include <memory>
#include <string>
#include <vector>

class CVQPrgIndObjectBaseImpl : public CVQPrgIndObjectI,
                                public CVQSharedProgressContainerI,
                                public CVQPrgIndParentI,
                                public std::enable_shared_from_this<CVQPrgIndObjectBaseImpl> {
public:
    CVQPrgIndObjectBaseImpl() = default;
    CVQPrgIndObjectBaseImpl(const CVQPrgIndObjectBaseImpl&) = delete;
    CVQPrgIndObjectBaseImpl& operator=(const CVQPrgIndObjectBaseImpl&) = delete;
    ~CVQPrgIndObjectBaseImpl() override = default;

    // CVQProgressIndI
    LONG GetPos() override { return m_pos; }
    void Start(LONG lower, LONG upper) override;
    void GetRange(LONG& lower, LONG& upper) override;
    void SetPos(LONG pos) override;
    void Advance(LONG step) override;
    void SetText(const std::wstring& text) override { m_text = text; }
    std::wstring GetText() override { return m_text; }
    void SetListener(const CVQProgressUIPtr& listener) override { m_listener = listener; }

    // CVQSharedProgressContainerI
    void Split(UINT count, LONG lower, LONG upper, const LONG* bounds = nullptr) override;
    CVQProgressIndPtr GetChild(std::size_t index) override;

    // CVQPrgIndParentI
    void OnChildProgress(std::size_t childIndex) override;

private:
    struct SChild {
        std::shared_ptr<CVQPrgIndObjectBaseImpl> indicator;
        LONG subLower = 0; // the child's share of this indicator's scale
        LONG subUpper = 0;
        LONGLONG counted = 0; // the point of the share already added to this position
    };

    CVQProgressIndPtr Self();
    void NotifyStart();
    void NotifyPosChanged();
    void ReportToParent();

    LONG m_lower = 0;
    LONG m_upper = 100;
    LONG m_pos = 0;
    std::wstring m_text;
    CVQProgressUIPtr m_listener;
    std::size_t m_index = 0;
    std::weak_ptr<CVQPrgIndParentI> m_parent;
    std::vector<SChild> m_children;
};
