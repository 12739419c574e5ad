/*
 * Builds an archive's folder tree from the items' stored paths and finds children by name.
 * InsertItem splits a path, walks down from the root by exact name, adds folders that are missing,
 * and hangs the item below the last one. Each node owns its children and points back to its
 * parent, so a node must stay at its address once it has children.
 */
#include "database/archives/SevenZDrvHlpr.h"

#include <cwctype>

namespace SevenZDrvHlpr {

namespace {

bool EqualNoCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

std::vector<std::wstring> SplitPath(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : path) {
        if (c == L'\\' || c == L'/') {
            // Empty components are dropped: "/a//b/" gives "a" and "b".
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

} // namespace

CAFSTreeNode* CAFSTreeNode::AddChild(std::shared_ptr<SItemInfo> childValue)
{
    auto child = std::make_unique<CAFSTreeNode>();
    child->value = std::move(childValue);
    child->parent = this;
    children.push_back(std::move(child));
    // The node is on the heap, so this pointer stays valid when children grows.
    return children.back().get();
}

CAFSTreeNode* CAFSTreeNode::FindChild(const std::wstring& name) const
{
    for (const auto& c : children)
        if (c->value && c->value->name == name)
            return c.get();
    for (const auto& c : children)
        if (c->value && EqualNoCase(c->value->name, name))
            return c.get();
    return nullptr;
}

void InsertItem(CAFSTreeNode& root, int index, const std::wstring& path, const std::wstring& defaultName)
{
    std::vector<std::wstring> parts = SplitPath(path);
    std::wstring itemPath = path;
    if (parts.empty()) {
        parts.push_back(defaultName); // a single-stream archive's item has no name of its own
        itemPath = defaultName;
    }
    CAFSTreeNode* node = &root;
    std::wstring accumulated;
    // For "a\b\c.txt" this passes through "a" and "a\b"; the last part is left for the item
    // itself.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!accumulated.empty())
            accumulated += L'\\';
        accumulated += parts[i];
        CAFSTreeNode* next = nullptr;
        // FindChild would not do here: its fallback would merge "Docs" and "docs" into one folder.
        for (const auto& c : node->children)
            if (c->value && c->value->name == parts[i]) {
                next = c.get();
                break;
            }
        if (!next)
            next = node->AddChild(std::make_shared<SItemInfo>(SItemInfo{parts[i], accumulated, -1}));
        node = next;
    }
    auto info = std::make_shared<SItemInfo>(SItemInfo{parts.back(), itemPath, index});
    // An implied folder made earlier for this very path receives the item's record.
    for (const auto& c : node->children)
        if (c->value && c->value->index == -1 && c->value->name == parts.back()) {
            // Only the value changes, so the children already below the folder stay. A second item
            // with the same path finds no -1 here and becomes a sibling.
            c->value = std::move(info);
            return;
        }
    node->AddChild(std::move(info));
}

} // namespace SevenZDrvHlpr
