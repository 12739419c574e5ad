/*
 * Writes the category tree as nested elements from a flat walk that gives parents before their
 * children. A stack of ids mirrors the open elements: before a category is written, elements are
 * closed until its parent is on top. Errors are thrown inside and answered as a stored error's
 * code.
 */
#include "services/exchange/xml/CVQCatModExpXMLISCtgImpl.h"

#include "services/exchange/xml/CatalogXMLFormat.h"

#include "model/categories/CVQCatModuleISCtgI.h"
#include "model/categories/CVQTreeWlkDirectImpl.h"

#include <string>
#include <vector>

using namespace VQCatXML;

HRESULT CVQCatModExpXMLISCtgImpl::Export(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog)
{
    try {
        VQVerifyNotNull(catalog);
        const CVQCatModuleISCtgPtr module = catalog->GetCategoriesModule();
        if (!module)
            throw CVQError(E_FAIL, L"The catalogue has no categories module.");
        writer.StartElement(kElemCategories);
        // The ids of the categories whose elements are open, the root's first.
        std::vector<LONGLONG> open;
        const CVQISCategoryPtr root = module->GetRoot();
        VQVerifyNotNull(root);
        // The root's id stands for the "categories" element opened above, so that top-level
        // categories find their parent on the stack.
        open.push_back(root->GetID());
        CVQTreeWlkDirectImpl walk(root);
        walk.First(); // the root itself is not written
        for (CVQISCategoryPtr category = walk.Next(); category; category = walk.Next()) {
            const CVQISCategoryPtr parent = category->GetParent();
            VQVerifyNotNull(parent);
            // With root 1, category 2 below it and 3 below 2, the stack is 1, 2, 3. If category 4
            // below the root comes next, 3 and 2 are popped and their elements closed, then 4 is
            // opened directly in "categories".
            while (!open.empty() && open.back() != parent->GetID()) {
                open.pop_back();
                writer.EndElement();
            }
            // The walk gives every category after its parent.
            VQVerify(!open.empty());
            writer.StartElement(kElemCategory);
            writer.WriteAttribute(kAttrText, category->GetText());
            writer.WriteAttribute(kAttrID, std::to_string(category->GetID()));
            open.push_back(category->GetID());
        }
        // The open categories, then "categories" itself.
        for (std::size_t i = 0; i < open.size(); ++i)
            writer.EndElement();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatModExpXMLISCtgImpl::GetModuleGUID(GUID& module) { module = kCategoriesModule; }
