#pragma once
#include <QList>
#include <QString>
#include <QTableWidget>

// A button painted in a register row ("Bewerk", "Wis", "PDF", ...).
struct RowButton {
    RowButton(QString text, QString background, QString color, QString border, int width = 0,
              bool bold = true, QString tooltip = {})
        : text(std::move(text)), background(std::move(background)), color(std::move(color)),
          border(std::move(border)), width(width), bold(bold), tooltip(std::move(tooltip)) {}

    QString text;
    QString background;
    QString color;
    QString border;
    int width; // fixed width; 0 fits the text
    bool bold; // semi-bold unless a register says otherwise
    QString tooltip;

    static RowButton bewerk() { return {"Bewerk", "#dbeafe", "#1d4ed8", "#93c5fd"}; }
    static RowButton wis() { return {"Wis", "#fee2e2", "#b91c1c", "#fca5a5"}; }
};

// The table every register uses. Row buttons and status badges are painted by a delegate rather
// than made of widgets per cell, so a register of many thousand rows fills quickly. A row's id
// lives in the first column's item (Qt::UserRole).
class RegisterTable : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int BadgeRole = Qt::UserRole + 10;    // status text of a badge cell
    static constexpr int LateDaysRole = Qt::UserRole + 11; // days of the late marker beside a badge
    static constexpr int ButtonsRole = Qt::UserRole + 12;  // QStringList: this row's buttons

    explicit RegisterTable(const QStringList& headers, QWidget* parent = nullptr);

    // The last column paints these buttons in every row (unless a row names its own subset).
    void set_buttons(const QList<RowButton>& buttons, int column_width);
    // Height of the painted row buttons and the space between them (24 and 4 unless set).
    void set_button_metrics(int height, int spacing);
    int button_height() const { return button_height_; }
    int button_spacing() const { return button_spacing_; }
    void set_row_buttons(int row, const QStringList& texts);
    // Widens a column so each of these texts fits in a cell (for columns with a known set of values).
    void fit_column_to(int column, const QStringList& texts);

    // Cell helpers; texts are plain text, never rich text.
    QTableWidgetItem* set_text(int row, int column, const QString& text,
                               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    void set_badge(int row, int column, const QString& status, int late_days = 0);
    void set_row_id(int row, const QVariant& id);
    QVariant row_id(int row) const;

    // Where a row's button is drawn (viewport coordinates); empty when the row has no such button.
    QRect button_rect(int row, const QString& text) const;
    QStringList buttons_of_row(int row) const;
    QList<RowButton> looks_of_row(int row) const;
    const QList<RowButton>& buttons() const { return buttons_; }

signals:
    void rowButtonClicked(int row, const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void fit_header_widths(const QStringList& headers);
    // The row and index of the painted button under a viewport point, or -1.
    int button_at(const QPoint& pos, int* row) const;
    QList<RowButton> buttons_;
    int button_height_ = 24;
    int button_spacing_ = 4;
};
