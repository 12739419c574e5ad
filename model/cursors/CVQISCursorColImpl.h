#pragma once
// A cursor over a collection: one sub-cursor per entry in collection order, over the
// entry alone or, with walking, over the entry and then its subtree. Never reports BOF;
// at EOF when every sub-cursor from the current one on is at EOF (or there is none).

#include "model/collections/CVQISColEx.h"
#include "model/cursors/CVQISCursorI.h"

#include <cstddef>
#include <vector>

class CVQISCursorColImpl : public CVQISCursorI {
public:
    // A walking sub-cursor stands on its entry at once (its construction may raise
    // CVQError), so a MoveNext straight after construction gives the entry's first child.
    CVQISCursorColImpl(const std::shared_ptr<const CVQISCol>& collection, bool walk);

    LONG GetKind() const override { return kISCursorKindCollection; }
    HRESULT MoveNext() override;
    HRESULT GetCurrent(CVQISPtr& item) override;
    bool IsEOF() const override;
    bool IsBOF() const override { return false; }
    // E_FAIL for an empty collection; else the first sub-cursor whose MoveFirst succeeds
    // becomes the current one, and the last answer is returned.
    HRESULT MoveFirst() override;

private:
    std::vector<CVQISCursorPtr> m_cursors;
    std::size_t m_position = 0;
};
