#pragma once
// What the form search needs of the search-form view: the texts of its two pages and the
// chosen categories. The real form view answers it by its interface id; until it exists,
// the form search reaches it only through the seam of its environment (SSearchUIEnv).

#include "platform/win/WinTypes.h"
#include "uifw/views/CAppViewI.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace QBUI {

// The form's fields. The first page: name, description, document text, note text, preview
// text and the category choice; the second page: title, artist, album, year, comment and
// genre of a media file.
struct SSearchFormFields {
    std::array<std::wstring, 5> common;
    std::vector<ULONGLONG> categories;
    std::array<std::wstring, 6> media;
};

class CSearchFormViewI {
public:
    // {B317AAF8-979D-40CB-AF91-D23CBA8B13C3}
    static constexpr GUID GetIID()
    {
        return qbwin::MakeGuid(0xB317AAF8, 0x979D, 0x40CB, {0xAF, 0x91, 0xD2, 0x3C, 0xBA, 0x8B, 0x13, 0xC3});
    }

    virtual ~CSearchFormViewI() = default;
    virtual SSearchFormFields GetFields() const = 0;
};

using CSearchFormViewPtr = std::shared_ptr<CSearchFormViewI>;

} // namespace QBUI
