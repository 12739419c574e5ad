/*
 * Builds a tree of names from page captions. BuildNavigatorTree feeds the captions in page order
 * to InsertPath, which cuts off one name at a time and finds or appends its node on each level;
 * the last node reached gets the page number.
 */
#include "uifw/widgets/dialogs/VQPageNavigator.h"

namespace XTPExt {

namespace {

void ReplaceAll(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    // The search resumes behind the inserted text, so four backslashes become two and not one.
    for (std::size_t pos = text.find(from); pos != std::wstring::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
}

SNavigatorNode& InsertPath(std::vector<SNavigatorNode>& siblings, const std::wstring& path)
{
    // Iterative descent: a caption's depth is bounded only by its length.
    std::vector<SNavigatorNode>* level = &siblings;
    std::wstring rest = path;
    for (;;) {
        std::wstring name;
        std::wstring tail;
        CutFirstName(rest, name, tail);
        SNavigatorNode* found = nullptr;
        for (SNavigatorNode& node : *level) {
            if (node.text == name) {
                found = &node;
                break;
            }
        }
        if (!found) {
            level->push_back(SNavigatorNode{name, -1, {}});
            // Taken after push_back, which may move the siblings. For the same reason the
            // reference returned below holds only until the next insertion.
            found = &level->back();
        }
        // A caption that ends in a separator, such as "Scan::", also stops here and names the node
        // "Scan".
        if (tail.empty())
            return *found;
        level = &found->children;
        rest = std::move(tail);
    }
}

} // namespace

void CutFirstName(const std::wstring& caption, std::wstring& name, std::wstring& rest)
{
    for (std::size_t pos = caption.find(L"::"); pos != std::wstring::npos; pos = caption.find(L"::", pos + 1)) {
        std::size_t slashes = 0;
        while (slashes < pos && caption[pos - 1 - slashes] == L'\\')
            ++slashes;
        // An odd count means the last backslash escapes the separator; in an even count the
        // backslashes pair up among themselves. So "A\::B::C" gives the name "A::B" and the rest
        // "C", while "A\\::B" gives "A\" and "B".
        if (pos == 0 || slashes % 2 == 1)
            continue;
        name = caption.substr(0, pos);
        ReplaceAll(name, L"\\::", L"::");
        ReplaceAll(name, L"\\\\", L"\\");
        rest = caption.substr(pos + 2);
        return;
    }
    name = caption;
    rest.clear();
}

std::vector<SNavigatorNode> BuildNavigatorTree(const std::vector<std::wstring>& captions)
{
    std::vector<SNavigatorNode> roots;
    for (std::size_t i = 0; i < captions.size(); ++i)
        InsertPath(roots, captions[i]).page = static_cast<int>(i);
    return roots;
}

} // namespace XTPExt
