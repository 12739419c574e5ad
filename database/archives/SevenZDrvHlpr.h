#pragma once
// The item tree of an archive: folders and files by path, folders that exist only as parts
// of other items' paths included (item index -1).

#include <memory>
#include <string>
#include <vector>

namespace SevenZDrvHlpr {

struct SItemInfo {
    std::wstring name; // last component of the path
    std::wstring path; // inside the archive, components joined by '\'
    int index = -1;    // the item's index in the archive; -1 for an implied folder
};

struct CAFSTreeNode {
    std::shared_ptr<SItemInfo> value; // empty for the root
    CAFSTreeNode* parent = nullptr;
    std::vector<std::unique_ptr<CAFSTreeNode>> children; // in insertion order

    CAFSTreeNode* AddChild(std::shared_ptr<SItemInfo> childValue);
    // The child named name: an exact match first, else one that differs only in case.
    CAFSTreeNode* FindChild(const std::wstring& name) const;
};

// Inserts item index with its stored path into the tree below root. A path whose folders
// are missing gets implied folders; an implied folder that meets its own item takes the
// item's record. Two items whose names differ only in case are both kept.
void InsertItem(CAFSTreeNode& root, int index, const std::wstring& path, const std::wstring& defaultName);

} // namespace SevenZDrvHlpr
