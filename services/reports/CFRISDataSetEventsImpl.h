#pragma once
// Answers a report's user data set with catalogue items: its rows are the items of a
// cursor that can move back (a key-set cursor), the values of its fields come from the
// run's field-text generators. It never throws to the report; it answers HRESULTs.
//
// Values: a generator's typed value as a VARIANT (unsigned numbers, doubles, dates as
// VT_DATE, texts, flags, VT_NULL for none). An attribute field holding a Long gives VT_I4;
// one holding a BLOB has no value a report could show: E_FAIL, as an unknown field.

#include "services/reports/CFldTextGenFactCacheI.h"
#include "services/reports/engine/CRptUserDataSetEventsI.h"

#include "model/cursors/CVQISCursorI.h"

namespace ISReport {

class CFRISDataSetEventsImpl : public CRptUserDataSetEventsI {
public:
    void Init(CVQISCursorPtr cursor, CFldTextGenFactCachePtr cache);
    void SetCookie(DWORD cookie) { m_cookie = cookie; }
    DWORD GetCookie() const { return m_cookie; }

    HRESULT OnGetValue(const VARIANT& fieldName, VARIANT* value) override;
    HRESULT OnCheckEOF(VARIANT_BOOL* eof) override;
    HRESULT OnFirst() override;
    HRESULT OnNext() override;
    HRESULT OnPrior() override;

private:
    // The cursor's current item, loaded once per row.
    const CVQISPtr& CurrentItem();
    template <typename Move>
    HRESULT Moved(Move&& move);

    DWORD m_cookie = 0;
    CVQISCursorPtr m_cursor;
    CFldTextGenFactCachePtr m_cache;
    CVQISPtr m_item;
    RKAttrVariant m_value;
};

} // namespace ISReport
