#pragma once

// The application's cursor as a stack: Push shows a cursor over every window until the
// matching Pop puts back the one that was current before. An object pops what it pushed
// when it is destroyed. GUI thread only.

#include <Qt>

namespace QBUI {

class CCursorStack {
public:
    CCursorStack() = default;
    ~CCursorStack();
    CCursorStack(const CCursorStack&) = delete;
    CCursorStack& operator=(const CCursorStack&) = delete;

    void Push(Qt::CursorShape shape);
    // False when this object has nothing pushed (nothing changes).
    bool Pop();
    int Depth() const { return m_depth; }
    // Forgets what this object pushed without touching the cursor (the application that
    // showed it is gone).
    void Abandon() { m_depth = 0; }

    // The shape shown over every window now; Qt::ArrowCursor when no cursor is pushed.
    static Qt::CursorShape CurrentShape();

private:
    int m_depth = 0;
};

} // namespace QBUI
