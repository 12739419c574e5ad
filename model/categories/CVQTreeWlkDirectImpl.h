#pragma once
// A depth-first walk over a category tree: the starting category, then its descendants,
// each category's children (in the order they were added) before its next sibling.
// Children are read when their parent's turn comes, without moving the enumeration of
// the children collections.

#include "model/categories/CVQISCategoryI.h"

#include <vector>

class CVQTreeWlkDirectImpl {
public:
    explicit CVQTreeWlkDirectImpl(CVQISCategoryPtr start);

    // Restarts the walk and answers the starting category (empty for an empty start).
    CVQISCategoryPtr First();
    // The next category of the walk (the starting category on a fresh walker); empty at
    // the end and on every later call until First.
    CVQISCategoryPtr Next();

private:
    CVQISCategoryPtr m_start;
    std::vector<CVQISCategoryPtr> m_pending; // a stack: the next category on top
    bool m_started = false;
};
