// Diag1: a fixed picture of the filter, so that the user can see where each computed part goes.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace pellix {

class SchematicWindow : public QWidget {
    Q_OBJECT

  public:
    explicit SchematicWindow(QWidget* parent = nullptr);

    // The picture as drawn: 400 by 494 device-independent pixels, sharper on a dense screen.
    [[nodiscard]] const QPixmap& picture() const { return schematic; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap schematic;
};

} // namespace pellix
