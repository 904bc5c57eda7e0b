#pragma once
#include <QList>
#include <QObject>

class QTableView;

// Fits the columns of a register table to its texts in the width the table has, the same way for
// every register. A column whose every text is a number, a date, an amount, a code or a short value
// such as a status (or a painted badge) keeps its whole text; a column of longer free text (the
// stretching name or description among them) gives way first, down to its heading, and shows what is
// cut as a tooltip (RegisterDelegate). Headings are never cut while the columns can give way
// elsewhere; where they must, a figure keeps its width before its heading does (a cut heading shows
// whole as a tooltip). Where that is not enough the row buttons show their icons, then the columns a
// register names leave the view; only a window too narrow for all of that squeezes the figures too,
// and the table never scrolls sideways. The last column holds the row buttons when there are any.
class ColumnFitter : public QObject {
    Q_OBJECT
public:
    struct Options {
        int stretch_column = -1;  // the column that takes the spare width; -1 for none
        int max_fitted_width = 0; // the most a free-text column asks for; 0 for no limit
        // Columns a window too narrow for the figures leaves out (their figures are elsewhere too),
        // so the ones that stay show whole.
        QList<int> hide_when_narrow{};
        // Columns of short free text (a category, a lender) that give way like the names do, though
        // their values are short enough to pass for figures.
        QList<int> free_text{};
    };
    // Owned by the view; refits the view's columns when the view is shown or resized.
    ColumnFitter(QTableView* view, const Options& options);

    // The fitter of a view, made with `options` the first time.
    static ColumnFitter* of(QTableView* view, const Options& options);

    // Measures the texts of the views' columns and sets their widths. Views fitted together share
    // their widths, so the columns of stacked lists line up.
    static void fit(const QList<ColumnFitter*>& group);
    // Sets the group's widths from the last measure for the view's present width.
    void apply();

    QTableView* view() const { return view_; }
    // The least width a heading needs to be shown whole (its style: 11 px bold, letter spacing 1 px,
    // padding 12 px each side).
    static int heading_width(const QTableView* view, int column);
    // What the stretching column keeps at least while other columns can give way.
    static constexpr int READABLE_STRETCH = 150;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Column {
        int heading = 0; // never cut while anything else can give way
        int floor = 0;   // a whole column: its widest text; free text: its heading
        int want = 0;    // what it gets when there is room
        int needed = 0;  // a whole column: its widest text, heading left out
        bool whole = false;
    };
    int data_columns() const;
    // The width for the data columns beside row buttons of the given width; INT_MAX until shown.
    int room(int buttons) const;

    QTableView* view_;
    Options options_;
    QList<int> built_widths_; // what the page set before the first fit
    QList<ColumnFitter*> group_;
    QList<Column> columns_;
};
