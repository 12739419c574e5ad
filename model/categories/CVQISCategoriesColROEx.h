#pragma once
// The read-only category collection that the categories module creates: the one its
// visitors change.

#include "model/categories/CVQISCategoriesColRO.h"

class CVQISCategoriesColROEx : public CVQISCategoriesColRO {
public:
    bool Accept(CVQISCategoriesColROVisitorI& visitor) override { return visitor.Visit(*this); }
};
