#pragma once
// The visitor through which the categories module changes a read-only category collection
// (adding or removing a child); a collection answers with the visit for its own class.

class CVQISCategoriesColRO;
class CVQISCategoriesColROEx;

class CVQISCategoriesColROVisitorI {
public:
    virtual ~CVQISCategoriesColROVisitorI() = default;
    virtual bool Visit(CVQISCategoriesColRO& collection) = 0;
    virtual bool Visit(CVQISCategoriesColROEx& collection) = 0;
};
