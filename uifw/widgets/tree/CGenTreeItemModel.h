#pragma once
// The Qt model behind the generic tree's view: the control's nodes (text, image, state,
// child count) in memory. A node's children reach the view only when the view fetches them
// (canFetchMore / fetchMore), so a node marked as having children shows an expand button
// and its children are announced in one insertion when it is first expanded.

#include "uifw/images/CIndexedImageList.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

namespace QBUI {

class CGenTreeItemModel : public QAbstractItemModel {
public:
    struct SNode {
        QString text;
        int image = -1;
        unsigned state = 0;
        int childCount = 0;
        bool fetched = false;
        SNode* parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<SNode>> kids;
    };

    explicit CGenTreeItemModel(QObject* parent = nullptr);

    // Runs when the view first expands a node, before its children are announced.
    std::function<void(SNode*)> onFetch;
    // The editor's text for a node; true when the node took it.
    std::function<bool(SNode*, const QString&)> onRename;

    SNode* Root() { return &m_root; }
    SNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(SNode* node) const;
    bool IsFetched(const SNode* node) const { return node->fetched; }

    SNode* Insert(SNode* parent, const QString& text, int image);
    void Remove(SNode* node);
    void Clear();
    void SetText(SNode* node, const QString& text);
    void SetState(SNode* node, unsigned state, unsigned mask);
    void SetChildCount(SNode* node, int count);
    // order holds the node's children in their new order.
    void Reorder(SNode* node, const std::vector<SNode*>& order);
    void SetImages(const CIndexedImageList* images);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QIcon IconOf(int image) const;

    SNode m_root;
    const CIndexedImageList* m_images = nullptr;
    mutable std::vector<QIcon> m_icons;  // built as images are first shown
};

}  // namespace QBUI
