// The texts under the Response tab's plot: labels that keep their height while one types, in a
// panel that places them itself, so that a new text does not move the plot or repaint the window.
#pragma once

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QSizePolicy>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace pellix {

// How long a text under the plot must stand before its label gives room back: while one types,
// keys that add a line and keys that take it away again follow each other closely.
constexpr std::chrono::milliseconds SettleTime{1000};

// A word-wrapped label under the plot whose height the layout does not work out on every pass:
// it takes the height its text needs when the text is set, and gives height back only when the
// text's number of lines or the label's width changes. Figures in the text change their length as
// one types and would make a line wrap and unwrap, and the plot above jump by a line. Room is
// taken at once but given back only once the text has stood for a while: a line that comes and
// goes with every key, or a text that empties and fills again, leaves the plot where it is.
class SteadyLabel : public QLabel {
  public:
    explicit SteadyLabel(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        // A text shorter than the room it keeps stands at the top, where it will stay.
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        settle.setSingleShot(true);
        settle.setInterval(SettleTime);
        connect(&settle, &QTimer::timeout, this, [this] {
            if (text().isEmpty()) {
                hide();
            } else {
                fit(Room::Exact);
            }
        });
    }

    // The text; the label is shown only while it has one.
    void setSteadyText(const QString& shown) {
        if (shown == text() && (isHidden() == shown.isEmpty() || settle.isActive())) {
            return;
        }
        const qsizetype lines = shown.count(QLatin1Char('\n'));
        const bool reshaped = lines != shownLines;
        shownLines = lines;
        setText(shown);
        const bool onScreen = parentWidget() != nullptr && parentWidget()->isVisible();
        if (!onScreen) {
            settle.stop();
            setHidden(shown.isEmpty());
            return;
        }
        if (shown.isEmpty()) {
            if (!isHidden()) {
                settle.start();
            }
            return;
        }
        if (isHidden()) {
            show();
            fit(Room::Exact);
            return;
        }
        fit(reshaped ? Room::Kept : Room::More);
    }

    // Once shown, the height is set here, and the layout need not ask for it.
    [[nodiscard]] bool hasHeightForWidth() const override { return !steady; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (event->size().width() != event->oldSize().width()) {
            fit(Room::Exact);
        }
    }

  private:
    enum class Room {
        Exact, // the height the text needs
        Kept,  // the text changed shape: at least the height it has, the rest given back later
        More,  // the same shape: more height if a line now wraps, never less
    };

    void fit(Room room) {
        // Until the label is shown, the layout asks for its height as for any word-wrapped label,
        // so that the window opens as it always has.
        if (!isVisible()) {
            return;
        }
        // A label's height for a width is never less than its minimum height.
        if (room != Room::More || !steady) {
            steady = true;
            const int kept = height();
            setMinimumHeight(0);
            const int needed = heightForWidth(width());
            if (room == Room::Kept && needed < kept) {
                setMinimumHeight(kept);
                settle.start();
                return;
            }
            settle.stop();
            setFixedHeight(needed);
            return;
        }
        const int needed = heightForWidth(width());
        if (needed > maximumHeight()) {
            setFixedHeight(needed);
        }
    }

    bool steady = false;
    qsizetype shownLines = -1;
    QTimer settle;
};

// The texts under the plot, one above the other, in a widget that places them itself. A label
// whose text changes asks its parent to lay it out again; a parent with a layout passes that on
// up to the window, and the tab widget on the way repaints all of itself, on every key. Here the
// request ends, and goes on only when what the panel asks of its own parent changes.
class SteadyTexts : public QWidget {
  public:
    explicit SteadyTexts(QWidget* parent)
        : QWidget(parent), summary(new SteadyLabel(this)), checks(new SteadyLabel(this)) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    SteadyLabel* const summary;
    SteadyLabel* const checks;

    // The labels at the heights they take, the panel shown while either label is.
    void place() {
        const bool any = !summary->isHidden() || !checks->isHidden();
        if (isHidden() == any) {
            setVisible(any);
        }
        int y = 0;
        for (SteadyLabel* label : {summary, checks}) {
            if (!label->isHidden()) {
                const int height = heightOf(*label, width());
                label->setGeometry(0, y, width(), height);
                y += height + gap();
            }
        }
        // The widths the labels ask for follow the longest line and word of each new text, but
        // never decide the tab's: the plot is wider than any line at its smallest. Until the
        // labels are steady their heights follow their texts and widths, and the layout asks
        // again every time.
        const Hints now{hasHeightForWidth(), heightForWidth(width())};
        if (now != asked || now.forWidth) {
            asked = now;
            updateGeometry();
        }
    }

    [[nodiscard]] bool hasHeightForWidth() const override {
        const auto labels = shown();
        return std::any_of(labels.begin(), labels.end(),
                           [](const SteadyLabel* label) { return label->hasHeightForWidth(); });
    }
    [[nodiscard]] int heightForWidth(int width) const override {
        return stacked([width](const SteadyLabel& label) { return heightOf(label, width); });
    }
    [[nodiscard]] QSize sizeHint() const override {
        return {widest([](const SteadyLabel& label) { return label.sizeHint().width(); }),
                stacked([](const SteadyLabel& label) {
                    return steadyHeight(label).value_or(bounded(label, label.sizeHint()));
                })};
    }
    [[nodiscard]] QSize minimumSizeHint() const override {
        return {widest([](const SteadyLabel& label) { return label.minimumSizeHint().width(); }),
                stacked([](const SteadyLabel& label) {
                    return steadyHeight(label).value_or(bounded(label, label.minimumSizeHint()));
                })};
    }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            place();
            return true;
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent* /*event*/) override { place(); }

  private:
    struct Hints {
        bool forWidth = false;
        int height = 0;
        bool operator==(const Hints&) const = default;
    };

    // A label's height within its bounds, as a layout would give it; a label whose height is
    // set needs no text laid out to say.
    static std::optional<int> steadyHeight(const SteadyLabel& label) {
        return label.minimumHeight() == label.maximumHeight() ? std::optional(label.minimumHeight())
                                                              : std::nullopt;
    }
    static int bounded(const SteadyLabel& label, QSize hint) {
        return std::clamp(hint.height(), label.minimumHeight(), label.maximumHeight());
    }
    static int heightOf(const SteadyLabel& label, int width) {
        if (const auto height = steadyHeight(label)) {
            return *height;
        }
        return label.hasHeightForWidth() ? label.heightForWidth(width)
                                         : bounded(label, label.sizeHint());
    }
    // The space between the labels: the one the tab's layout leaves between its rows.
    [[nodiscard]] int gap() const {
        const QLayout* rows = parentWidget() != nullptr ? parentWidget()->layout() : nullptr;
        const int spacing = rows != nullptr ? rows->spacing() : -1;
        return spacing >= 0 ? spacing
                            : style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label,
                                                     Qt::Vertical, nullptr, this);
    }
    [[nodiscard]] std::vector<const SteadyLabel*> shown() const {
        std::vector<const SteadyLabel*> labels;
        for (const SteadyLabel* label : {summary, checks}) {
            if (!label->isHidden()) {
                labels.push_back(label);
            }
        }
        return labels;
    }
    template <typename Height> [[nodiscard]] int stacked(Height height) const {
        int total = 0;
        for (const SteadyLabel* label : shown()) {
            total += (total > 0 ? gap() : 0) + height(*label);
        }
        return total;
    }
    template <typename Width> [[nodiscard]] int widest(Width width) const {
        int most = 0;
        for (const SteadyLabel* label : shown()) {
            most = std::max(most, width(*label));
        }
        return most;
    }

    Hints asked;
};

} // namespace pellix
