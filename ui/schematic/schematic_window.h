// Diag1: a picture of the filter, so that the user can see where each computed part goes. The
// picture is drawn for the screen's density, and names the part under the pointer.
#pragma once

#include "assets/draw/sheet.h"
#include "ui/platform/keyboard.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace pellix {

class SchematicWindow : public QWidget {
    Q_OBJECT

  public:
    // What the schematic shows when the pointer rests on a part: the part's name in, the tooltip
    // out.
    using PartToolTip = std::function<QString(const QString& part)>;

    explicit SchematicWindow(QWidget* parent = nullptr);

    void setPartToolTip(PartToolTip source);
    // The commands its keys and its context menu offer ("Open Build", "Copy parts list", the
    // latter while hasPartsList says there is one).
    void setActions(const WindowActions& windowActions, std::function<bool()> hasPartsList);

    // The picture as drawn: 400 by 494 device-independent pixels, at the window's device pixel
    // ratio.
    [[nodiscard]] const QPixmap& picture() const { return schematic; }

  protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Takes the picture at the window's ratio, drawing it unless some window already has.
    void drawForScreen();

    QPixmap schematic;
    std::vector<draw::PartArea> parts;
    PartToolTip partToolTip;
    WindowActions actions;
    std::function<bool()> partsListExists;
};

} // namespace pellix
