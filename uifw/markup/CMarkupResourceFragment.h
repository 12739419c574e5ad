#pragma once
// "ResourceFragment": a resource object whose content is its "Content" property, the one
// child the markup gives it (replaced by the fetched markup when its ResourceId is known).

#include "uifw/markup/CMarkupResourceObject.h"

namespace XTPExt {

class CMarkupResourceFragment : public CMarkupResourceObject {
public:
    CMarkupResourceFragment();

    bool HasContent() const { return !GetChildren().empty(); }
    // Null while the element has no content.
    CMarkupElement* _GetContent() const override;
    // The builder sets the content once (a second child is refused before this is called).
    void SetContent(std::unique_ptr<CMarkupElement> content);
};

} // namespace XTPExt
