#pragma once
// A drop-down list whose items carry check boxes. The closed combo shows a summary: the
// checked items' texts joined by the locale's list separator, the "none" text when nothing
// is checked and the "all" text when everything is. A click or the space bar in the open
// list toggles an item and leaves the list open; every toggle emits CheckChanged.

#include <QComboBox>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLocale;

namespace XTPExt {

class CCheckComboBox : public QComboBox {
    Q_OBJECT
public:
    // The states of the items, readable after the combo is gone: live while it exists, the
    // states it had when it was destroyed afterwards.
    class CCheckStates {
    public:
        bool GetCheck(int index) const;
        int Count() const;

    private:
        friend class CCheckComboBox;
        QPointer<CCheckComboBox> m_combo;
        std::vector<bool> m_saved;
    };

    explicit CCheckComboBox(QWidget* parent = nullptr, const QString& noneText = QStringLiteral("<none>"),
                            const QString& allText = QStringLiteral("<all>"));
    ~CCheckComboBox() override;

    // Appends an unchecked item; answers its index.
    int AddItem(const QString& text);
    // False for an index without an item.
    bool SetCheck(int index, bool checked);
    bool GetCheck(int index) const;
    void SetCheckAll(bool checked);
    // True for an empty list.
    bool AreAllChecked() const;
    void ToggleCheckAll();

    // What the closed combo shows.
    QString Text() const;
    std::shared_ptr<const CCheckStates> CheckStates() const { return m_states; }

    // The separator between the checked texts: ";" where the decimal separator is a comma,
    // else ",", followed by one blank.
    static QString ListSeparator(const QLocale& locale);

signals:
    void CheckChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Toggle(int index);
    void InvalidateText();

    QString m_noneText;
    QString m_allText;
    mutable QString m_text;
    mutable bool m_textValid = false;
    std::shared_ptr<CCheckStates> m_states;
};

} // namespace XTPExt
