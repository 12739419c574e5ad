#pragma once
// The Office 2007 theme: light blue gradients on command bars, docking panes, buttons and
// headers. Its colours are fixed for a Blue colour scheme of the skin; with any other
// scheme it reports the base theme's colours and draws its gradients with them.

#include "app/shell/themes/CAppThemeInfoBase.h"

namespace QBUI {

class CAppThemeInfoOffice2007 : public CAppThemeInfoBase {
public:
    using CAppThemeInfoBase::CAppThemeInfoBase;

    int GetThemeKind() const override;
    void GetGradientColors(QColor& light, QColor& dark, QColor& text, QColor& border) const override;
    void GetMarkupColors(std::wstring* first, std::wstring* second, std::wstring* third) const override;
    void ApplyToCommandBars(QMainWindow& frame) override;
    void ApplyToDockingPanes(QMainWindow& frame) override;
    void ApplyToControls(QWidget& root) override;
    void ApplyToPropertyGrid(QWidget& grid) override;
    void ApplyToButton(QAbstractButton& button) override;
    void ApplyToTaskPanel(QWidget& panel) override;
    void ApplyToHeader(QHeaderView& header) override;

private:
    struct SGradient {
        QColor light, dark, text, border;
    };
    SGradient Gradient() const;
    QString BarsStyleSheet() const;
};

} // namespace QBUI
