#pragma once
// The catalogue's categories module as the item model and the views see it: the category
// tree under its invisible root, and the changes made to it. The catalogue's module
// implements it beside its module interface.

#include "model/categories/CVQISCategoryI.h"

#include <memory>
#include <string>

class CVQCatModuleISCtgI {
public:
    // Answers of CheckMove.
    static constexpr int kMoveAllowed = 0;
    static constexpr int kMoveIntoOwnSubtree = 1; // the target is the category or lies below it
    static constexpr int kMoveNameTaken = 2;      // the target has a child of the category's name

    virtual ~CVQCatModuleISCtgI() = default;

    // The root ("__Root__", id 0): its children are the top-level categories.
    virtual CVQISCategoryPtr GetRoot() = 0;
    // A new category below the parent; empty when the name is not a valid object name, the
    // parent already has a child of exactly that name (case counts), or the parent is not
    // part of this module's tree.
    virtual CVQISCategoryPtr AddCategory(const std::wstring& name, const std::weak_ptr<CVQISCategoryI>& parent) = 0;
    // Deletes the category with everything below it; false for the root and for a category
    // that is not part of the tree.
    virtual bool DeleteCategory(const CVQISCategoryPtr& category) = 0;
    // Moves the category below the new parent. Ask CheckMove first: a move that would put a
    // category below itself raises the internal error and changes nothing.
    virtual void MoveCategory(const CVQISCategoryPtr& category, const CVQISCategoryPtr& newParent) = 0;
    // kMoveNameTaken first (so the category's own parent answers it), then
    // kMoveIntoOwnSubtree, else kMoveAllowed.
    virtual int CheckMove(const CVQISCategoryPtr& category, const CVQISCategoryPtr& target) = 0;
    virtual bool IsRoot(const CVQISCategoryPtr& category) = 0;
    // True and the category when one of the tree has the id; false, category emptied,
    // otherwise.
    virtual bool FindCategoryByID(LONGLONG id, CVQISCategoryPtr& category) = 0;
};

using CVQCatModuleISCtgPtr = std::shared_ptr<CVQCatModuleISCtgI>;
