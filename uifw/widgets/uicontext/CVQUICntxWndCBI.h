#pragma once
// What the window UI context asks of its owner (the UI engine): the window that prompts
// belong to.

class QWidget;

class CVQUICntxWndCBI {
public:
    virtual ~CVQUICntxWndCBI() = default;
    // May be null (prompts without owner). Called on the GUI thread.
    virtual QWidget* GetOwnerWindow() = 0;
};
