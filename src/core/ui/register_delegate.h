#pragma once
#include "core/look.h"
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

class QTableView;

// A button painted in a register row. A click reports its key ("bewerk", "wis", "pdf", ...), so
// pages never depend on what the button says.
struct RowButton {
    RowButton(QString key, QString text, QString background, QString color, QString border, int width = 0,
              bool bold = true, QString tooltip = {}, QString icon = {})
        : key(std::move(key)), text(std::move(text)), background(std::move(background)),
          color(std::move(color)), border(std::move(border)), width(width), bold(bold),
          tooltip(std::move(tooltip)), icon(std::move(icon)) {}

    QString key;
    QString text;
    QString background;
    QString color;
    QString border;
    int width; // fixed width; 0 fits the text
    bool bold; // semi-bold unless a register says otherwise
    QString tooltip;
    QString icon; // what the button shows in a narrow window, its text then the tooltip; empty: the text

    static RowButton bewerk() {
        return {"bewerk", "Bewerk", LOOK_BLUE_100, LOOK_BLUE_700, LOOK_BLUE_300, 0, true, {}, "✎"};
    }
    static RowButton wis() {
        return {"wis", "Wis", LOOK_RED_100, LOOK_RED_700, LOOK_RED_300, 0, true, {}, "✕"};
    }
};

// Paints a register's status badges and, in the last column, its row buttons, from the data of
// any model, and reports a click on a painted button as (key, id). It serves the one table view
// it is made for, a RegisterTable or a QTableView over a model of many rows alike.
class RegisterDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // What a register's model answers besides the display text.
    enum Role {
        IdRole = Qt::UserRole,            // first column: the record's id
        NameRole = Qt::UserRole + 1,      // first column: its name as stored, for questions about it
        BadgeRole = Qt::UserRole + 10,    // a badge cell: the status text
        LateDaysRole = Qt::UserRole + 11, // a badge cell: days of the late marker beside the badge
        ButtonsRole = Qt::UserRole + 12,  // last column: the keys of this row's buttons, when not all
    };

    explicit RegisterDelegate(QTableView* view);

    // The last column paints these buttons in every row (unless a row names its own subset) and
    // keeps a fixed width.
    void set_buttons(const QList<RowButton>& buttons, int column_width);
    const QList<RowButton>& buttons() const { return buttons_; }
    // Height of the painted row buttons and the space between them (24 and 4 unless set).
    void set_button_metrics(int height, int spacing);
    // In a narrow window the buttons that have an icon show it instead of their text (which becomes
    // their tooltip), and the last column narrows to fit them.
    void set_compact(bool compact);
    bool compact() const { return compact_; }
    bool can_compact() const;
    int full_width() const { return full_width_; }
    int compact_width() const;

    QStringList buttons_of_row(int row) const;
    // Where a row's button is drawn (viewport coordinates); empty when the row has no such button.
    QRect button_rect(int row, const QString& key) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Rectangles of the buttons inside a cell, in the order given, `height` high and `spacing` apart.
    static QList<QRect> button_rects(const QRect& cell, const QList<RowButton>& buttons, int height = 24,
                                     int spacing = 4, bool compact = false);
    // The cell width the buttons need side by side, margins included.
    static int button_cell_width(const QList<RowButton>& buttons, int spacing, bool compact = false);
    // The cell width a badge (with its late marker when late_days > 0) needs, margins included.
    static int badge_cell_width(const QString& status, int late_days);

signals:
    // A painted button of a row that carries an id was clicked.
    void rowAction(const QString& key, int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool is_button_cell(const QModelIndex& index) const;
    // Whether the cell's text is cut short where it is painted.
    bool is_elided(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QList<RowButton> looks_of(const QModelIndex& button_cell) const;
    // The index in looks_of(cell) of the button under pos, or -1.
    int button_at(const QModelIndex& cell, const QRect& rect, const QPoint& pos) const;

    QTableView* view_;
    QWidget* viewport_;
    QList<RowButton> buttons_;
    int button_height_ = 24;
    int button_spacing_ = 4;
    int full_width_ = 0;
    bool compact_ = false;
};
