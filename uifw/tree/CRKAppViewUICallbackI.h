#pragma once
// What a control embedded in a view passes on to the view that hosts it: focus changes, the
// left button, keys, and every message before the control handles it.

#include "uifw/routing/VQUITypes.h"

class CRKAppViewUICallbackI {
public:
    virtual ~CRKAppViewUICallbackI() = default;
    virtual void OnSetFocus() = 0;
    virtual void OnKillFocus() = 0;
    virtual void OnLButtonDown(UINT flags, SPoint point) = 0;
    virtual void OnKeyDown(UINT key, UINT repeatCount, UINT flags) = 0;
    // True when the host consumed the message.
    virtual bool PreTranslateMessage(const SMsg& msg) = 0;
};
