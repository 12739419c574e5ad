#pragma once
// The application views under their own class names, each an empty placeholder until its
// real window comes: the catalogue list, bookmark folder, search results, catalogue tree,
// item properties, item notes, item preview and search form take part in the open catalogue
// (they answer the program's view interface); the test view, scan log, catalogue overview,
// inventory and persons views do not. The second number is the string of the view's kind,
// its title (0: the string of the view id).

#include "app/shell/views/CAppViewPlaceholderImpl.h"

namespace QBUI {

class CAppViewCatListImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewCatListImpl(int viewId) : CAppViewPlaceholderImpl(viewId, true, 915) {}
};

class CAppViewCatTreeImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewCatTreeImpl(int viewId) : CAppViewPlaceholderImpl(viewId, true, 903) {}
};

class CAppViewISSearchResLImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewISSearchResLImpl(int viewId) : CAppViewPlaceholderImpl(viewId, true, 901) {}
};

class CAppViewISPropsImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewISPropsImpl(int viewId) : CAppViewPlaceholderImpl(viewId, true, 902) {}
};

class CAppViewScanLogImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewScanLogImpl(int viewId) : CAppViewPlaceholderImpl(viewId, false, 910) {}
};

class CAppViewItemPreviewImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewItemPreviewImpl(int viewId) : CAppViewPlaceholderImpl(viewId, true, 917) {}
};

class CAppViewItemNotesImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewItemNotesImpl(int viewId) : CAppViewPlaceholderImpl(viewId, true, 916) {}
};

class CAppViewTestImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewTestImpl(int viewId) : CAppViewPlaceholderImpl(viewId, false, 0) {}
};

class CAppViewCatOverviewImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewCatOverviewImpl(int viewId) : CAppViewPlaceholderImpl(viewId, false, 919) {}
};

class CAppViewISBkmFolderImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewISBkmFolderImpl(int viewId) : CAppViewPlaceholderImpl(viewId, true, 0) {}
};

class CAppViewSearchFormImpl : public CAppViewPlaceholderImpl {
public:
    explicit CAppViewSearchFormImpl(int viewId) : CAppViewPlaceholderImpl(viewId, true, 909) {}
};

namespace Inventory {
class CViewImpl : public CAppViewPlaceholderImpl {
public:
    explicit CViewImpl(int viewId) : CAppViewPlaceholderImpl(viewId, false, 0) {}
};
} // namespace Inventory

namespace Persons {
class CViewImpl : public CAppViewPlaceholderImpl {
public:
    explicit CViewImpl(int viewId) : CAppViewPlaceholderImpl(viewId, false, 0) {}
};
} // namespace Persons

} // namespace QBUI
