#pragma once
// The application's model list, in delivery order (catalogue, item view, item notes, item
// preview, catalogue search), and the main window's title refresh that every model
// notification ends with. The application fills the list at start-up and clears it at exit;
// the main window sets the refresh when it exists. GUI thread only.

#include "app/models/CVQAppModelI.h"

#include <functional>
#include <vector>

void SetAppModels(std::vector<CVQAppModelPtr> models);
void ClearAppModels();
const std::vector<CVQAppModelPtr>& GetAppModels();
bool IsAnyModelModified();

// The first model of the list of the class, or empty.
template <typename T>
std::shared_ptr<T> FindAppModel()
{
    for (const CVQAppModelPtr& model : GetAppModels()) {
        if (auto typed = std::dynamic_pointer_cast<T>(model))
            return typed;
    }
    return nullptr;
}

// Empty function: no refresh.
void SetFrameTitleRefresh(std::function<void()> refresh);
void RefreshFrameTitle();
