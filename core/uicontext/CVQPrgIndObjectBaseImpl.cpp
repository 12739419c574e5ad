#include "core/uicontext/CVQPrgIndObjectBaseImpl.h"

#include "core/errors/VQError.h"

#include <cmath>

void CVQPrgIndObjectBaseImpl::Start(LONG lower, LONG upper)
{
    m_lower = lower;
    m_upper = upper;
    m_pos = lower;
    NotifyStart();
}

void CVQPrgIndObjectBaseImpl::GetRange(LONG& lower, LONG& upper)
{
    lower = m_lower;
    upper = m_upper;
}

void CVQPrgIndObjectBaseImpl::SetPos(LONG pos)
{
    m_pos = pos;
    NotifyPosChanged();
    ReportToParent();
}

void CVQPrgIndObjectBaseImpl::Advance(LONG step)
{
    m_pos = static_cast<LONG>(static_cast<LONGLONG>(m_pos) + step);
    NotifyPosChanged();
    ReportToParent();
}

void CVQPrgIndObjectBaseImpl::Split(UINT count, LONG lower, LONG upper, const LONG* bounds)
{
    // Children refer to this indicator weakly; that needs a shared owner.
    std::shared_ptr<CVQPrgIndObjectBaseImpl> self = weak_from_this().lock();
    VQVerifyNotNull(self);

    m_lower = lower;
    m_upper = upper;
    m_pos = lower;

    // Unsigned division as the even split has always been made: the last bound may fall
    // short of upper. No parts means no division at all.
    const ULONGLONG step = count ? static_cast<UINT>(static_cast<LONGLONG>(upper) - lower) / count : 0;
    // The first share starts at the range's start, not at 0, so a range such as [50, 100]
    // gives its first child [50, b0] rather than a share reaching below the range.
    LONG previous = lower;
    m_children.reserve(m_children.size() + count);
    for (UINT i = 0; i < count; ++i) {
        const LONG bound = bounds ? bounds[i] : static_cast<LONG>(lower + static_cast<LONGLONG>((i + 1) * step));
        auto child = std::make_shared<CVQPrgIndObjectBaseImpl>();
        child->m_index = m_children.size();
        child->m_parent = std::static_pointer_cast<CVQPrgIndParentI>(self);
        m_children.push_back(SChild{child, previous, bound, previous});
        previous = bound;
    }
    NotifyStart();
}

CVQProgressIndPtr CVQPrgIndObjectBaseImpl::GetChild(std::size_t index)
{
    if (index >= m_children.size())
        return nullptr;
    return m_children[index].indicator;
}

void CVQPrgIndObjectBaseImpl::OnChildProgress(std::size_t childIndex)
{
    if (childIndex >= m_children.size())
        return;
    SChild& rec = m_children[childIndex];
    const CVQPrgIndObjectBaseImpl& child = *rec.indicator;

    using Real = long double;
    const Real childSpan = static_cast<Real>(child.m_upper) - child.m_lower;
    // A child with an empty range is either not begun or done; it never divides by zero.
    const Real f = childSpan != 0 ? (static_cast<Real>(child.m_pos) - child.m_lower) / childSpan
                                  : (child.m_pos >= child.m_upper ? 1 : 0);
    const Real subSpan = static_cast<Real>(rec.subUpper) - rec.subLower;
    // span * (f - g) with g = (counted - subLower) / span, written without dividing by the
    // span: an empty share moves nothing, and exact steps do not lose a unit to rounding.
    const Real moved = subSpan * f - (static_cast<Real>(rec.counted) - rec.subLower);
    const LONGLONG d = static_cast<LONGLONG>(std::trunc(moved));

    m_pos = static_cast<LONG>(static_cast<LONGLONG>(m_pos) + d);
    rec.counted += d;
    NotifyPosChanged();
    ReportToParent();
}

CVQProgressIndPtr CVQPrgIndObjectBaseImpl::Self()
{
    return std::static_pointer_cast<CVQPrgIndObjectI>(weak_from_this().lock());
}

void CVQPrgIndObjectBaseImpl::NotifyStart()
{
    if (m_listener)
        m_listener->OnStart(Self());
}

void CVQPrgIndObjectBaseImpl::NotifyPosChanged()
{
    if (m_listener)
        m_listener->OnPosChanged(Self());
}

void CVQPrgIndObjectBaseImpl::ReportToParent()
{
    if (std::shared_ptr<CVQPrgIndParentI> parent = m_parent.lock())
        parent->OnChildProgress(m_index);
}
