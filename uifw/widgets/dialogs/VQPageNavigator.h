#pragma once

// The tree of a property sheet's navigator, made from its pages' captions: a caption is a
// path of names separated by "::" ("Scan::Services::Checksum"); "\::" keeps "::" in a name
// and "\\" stands for one backslash. Pure text work, so it is tested without windows.

#include <string>
#include <vector>

namespace XTPExt {

struct SNavigatorNode {
    std::wstring text;
    int page = -1; // the page the item shows; -1 for a folder item without a page
    std::vector<SNavigatorNode> children;
    bool operator==(const SNavigatorNode&) const = default;
};

// Cuts the first name off a caption: the text before the first "::" that is neither at
// position 0 nor preceded by an odd number of backslashes, unescaped; rest is what follows
// the separator. Without a separator the whole caption is the name (as it stands) and rest
// is empty.
void CutFirstName(const std::wstring& caption, std::wstring& name, std::wstring& rest);

// The tree for the captions of pages 0..n-1, in page order: names equal to an existing
// sibling's (case-sensitive) share its item, new ones are appended; a page's last name gets
// its page number.
std::vector<SNavigatorNode> BuildNavigatorTree(const std::vector<std::wstring>& captions);

} // namespace XTPExt
