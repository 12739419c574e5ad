#pragma once
// One item of a property grid, without a toolkit: its id, caption, description, kind and
// value, the value it started with (IsValueChanged compares the two), whether the user may
// edit it, and for a check-box group its check-box children. The window shows and edits it;
// rows of the grid's owner create it and read it back.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace QBUI {

enum class EPropGridItemKind {
    Text,      // one line of text
    MultiLine, // several lines of text; line count and height set how tall it is
    Number,    // a 32-bit integer
    Check,     // a check box
    Size,      // width and height
    CheckGroup // a caption whose children are check boxes
};

struct SPropGridSize {
    LONG cx = 0;
    LONG cy = 0;
    bool operator==(const SPropGridSize&) const = default;
};

// The value of an item; its alternative follows the kind (text for Text, MultiLine and
// CheckGroup, a number, a check, a size).
using PropGridValue = std::variant<std::wstring, LONG, bool, SPropGridSize>;

class CPropGridItem;
using CPropGridItemPtr = std::shared_ptr<CPropGridItem>;

class CPropGridItem {
public:
    // The value starts as the default value too; a CheckGroup starts with no children.
    CPropGridItem(EPropGridItemKind kind, PropGridValue value);
    static CPropGridItemPtr MakeText(std::wstring value);
    static CPropGridItemPtr MakeMultiLine(std::wstring value, int lineCount, int height);
    static CPropGridItemPtr MakeNumber(LONG value);
    static CPropGridItemPtr MakeCheck(bool value);
    static CPropGridItemPtr MakeSize(SPropGridSize value);
    static CPropGridItemPtr MakeCheckGroup();

    EPropGridItemKind GetKind() const { return m_kind; }
    UINT GetID() const { return m_id; }
    void SetID(UINT id) { m_id = id; }
    const std::wstring& GetCaption() const { return m_caption; }
    void SetCaption(std::wstring caption) { m_caption = std::move(caption); }
    const std::wstring& GetDescription() const { return m_description; }
    void SetDescription(std::wstring description) { m_description = std::move(description); }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    int GetLineCount() const { return m_lineCount; }
    // Pixels; 0: the window's standard row height.
    int GetHeight() const { return m_height; }

    const PropGridValue& GetValue() const { return m_value; }
    const PropGridValue& GetDefaultValue() const { return m_default; }
    // A value of another alternative than the kind's is the internal error.
    void SetValue(PropGridValue value);
    void SetDefaultValue(PropGridValue value);
    // The value differs from the default value.
    bool IsValueChanged() const { return m_value != m_default; }

    // Typed reads of the value; the internal error for another kind.
    const std::wstring& GetText() const;
    LONG GetNumber() const;
    bool GetCheck() const;
    SPropGridSize GetSize() const;
    // The value as the window shows it (a check box shows no text, a size "W x H").
    std::wstring GetValueText() const;

    // A CheckGroup's check boxes, in order; other kinds have none (the internal error).
    void AddChild(CPropGridItemPtr child);
    const std::vector<CPropGridItemPtr>& GetChildren() const { return m_children; }

private:
    EPropGridItemKind m_kind;
    UINT m_id = 0;
    std::wstring m_caption;
    std::wstring m_description;
    bool m_readOnly = false;
    int m_lineCount = 1;
    int m_height = 0;
    PropGridValue m_value;
    PropGridValue m_default;
    std::vector<CPropGridItemPtr> m_children;
};

} // namespace QBUI
