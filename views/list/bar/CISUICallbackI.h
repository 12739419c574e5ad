#pragma once
// The item menu of a list view: the context menu of the selected items and their default
// command, both built from the item commands that apply to every item.

#include "model/collections/CVQISCol.h"
#include "uifw/commands/CAppCommandsInfoI.h"
#include "uifw/commands/CContextCmdFilterI.h"

#include <QPoint>

#include <memory>

class QWidget;

namespace QBUI {

class CISUICallbackI {
public:
    virtual ~CISUICallbackI() = default;
    // extra: commands of the view added to the item commands (may be null); filter: the
    // commands the view allows (null: all). False when no menu was shown.
    virtual bool ShowRowContextMenu(const std::shared_ptr<const CVQISCol>& items, RKUIMFC::CAppCommandsInfoI* extra,
                                    RKUIMFC::CContextCmdFilterI* filter, QWidget* display, const QPoint& screenPoint) = 0;
    // False when no command applies (nothing is posted).
    virtual bool ExecuteDefaultCommand(const std::shared_ptr<const CVQISCol>& items, RKUIMFC::CAppCommandsInfoI* extra,
                                       RKUIMFC::CContextCmdFilterI* filter) = 0;
};

} // namespace QBUI
