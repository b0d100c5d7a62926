// The Build window's Drivers tab: for each way, its driver's measured response (loaded from a
// file, dropped on its row, or cleared) and its trims: level, delay, driver offset, polarity and
// whether the driver's phase is the minimum phase of its level. It sets them in the design model,
// and shows under each way the output stages that build its trims with the chosen parts.
#pragma once

#include "calc/drivers/driver_response.h"
#include "calc/stages/way_stages.h"
#include "calc/ways.h"
#include "ui/platform/dialogs.h"

#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace pellix {

class DesignModel;
class StageSketch;

// What a loaded response says of itself: "tweeter.frd: 480 points, 10.0 Hz to 40.0 kHz, with
// phase", "... minimum phase", with ", 1 point at 0 Hz skipped" after it when the file had points
// at 0 Hz, or "none (flat)" without one.
[[nodiscard]] QString driverStatusText(const crossover::WayDriver& driver);

// A way's trim controls, one for each row of the trim table in its order (a check box for a
// switch, a spin box for a whole number, a decimal spin box for the rest), and the label after
// the delay's that gives the delay as a distance.
struct TrimControls {
    crossover::PerTrim<QWidget*> controls{};
    QLabel* delayDistance = nullptr;
};

// A way's row: its controls, named for that way.
class DriverRow : public QWidget {
    Q_OBJECT

  public:
    DriverRow(DesignModel& model, crossover::Way way, QWidget* parent = nullptr);

    // Reads a file for the way; a refusal is shown in the row and the previous driver stays.
    void load(const QString& path);
    // Brings the controls up to the model.
    void refresh();
    [[nodiscard]] QString status() const;
    // The way's output stages with the chosen parts, a line each, and how its driver is connected.
    void showStages(const crossover::WayStages& stages);
    [[nodiscard]] QString stagesText() const;

    // The dialogs Load… asks through; the window's.
    void setDialogs(Dialogs dialogs);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void askAndLoad();
    void storeAlignment();

    DesignModel& model;
    crossover::Way way;
    Dialogs ask;
    QPushButton* loadButton;
    QLabel* statusLabel;
    QPushButton* clearButton;
    TrimControls trimControls; // made here, between the file's controls and the rest: tab order
    QCheckBox* minimumPhase;
    QLabel* stagesLabel;
    StageSketch* sketch;
    bool refusal = false;
};

class DriversTab : public QWidget {
    Q_OBJECT

  public:
    explicit DriversTab(DesignModel& model, QWidget* parent = nullptr);

    [[nodiscard]] DriverRow& row(crossover::Way way) const;
    // Brings each way's stages up to the model's trims, crossovers and choice of parts.
    void refreshStages();
    // The dialogs every row asks through.
    void setDialogs(const Dialogs& dialogs);

  private:
    DesignModel& model;
    crossover::PerOutputWay<DriverRow*> rows{};
};

} // namespace pellix
