#pragma once
// One line of text that a long operation shows while it works (a status-bar pane in the
// window implementation).

#include <memory>
#include <string>

class CVQStatusTextI {
public:
    virtual ~CVQStatusTextI() = default;
    virtual void SetText(const std::wstring& text) = 0;
    virtual std::wstring GetText() = 0;
};

using CVQStatusTextPtr = std::shared_ptr<CVQStatusTextI>;
