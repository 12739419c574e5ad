#pragma once
// The save-changes question: Yes, No and Cancel with the warning icon and the application
// title as caption. Answers 2 for Yes, 1 for No, 0 for Cancel.

#include <string>

int AskSaveChangesTaskBox(const std::wstring& text);
