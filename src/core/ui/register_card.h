#pragma once
#include "core/look.h"
#include <QFrame>
#include <QList>
#include <optional>

#include "core/ui/register_delegate.h"

class QAbstractItemModel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class ColumnFitter;
class RegisterTable;

// One card of a register page: a header row with labels at the left, a stretch, then the page's own
// controls and its primary button; a divider; and the register's table with its row buttons in a
// fixed last column. Cards fill their page without margins, stacked 12 px apart.
class RegisterCard : public QFrame {
    Q_OBJECT
public:
    struct Look {
        int stretch_column = 0;
        int row_height = 36;
        int button_spacing = 4;
        int header_margin = 12; // above and below the header row; 16 at the sides
        QList<RowButton> buttons{RowButton::bewerk(), RowButton::wis()};
        int button_column = 140;       // at least; wider when the painted buttons need more
        int max_fitted_width = 240;    // the most fit_columns gives a free-text column; 0 for no limit
        QList<int> hide_when_narrow{}; // columns a window too narrow for the figures leaves out
        QList<int> free_text{};        // short free text that gives way like the names (ColumnFitter)
        bool tick_column = false;      // column 0 holds a tick box per row (a card with its own table)
    };
    // A card with its own RegisterTable, filled by the page.
    RegisterCard(QWidget* page, const QStringList& headers, const Look& look);
    // A card that shows a model through a table view (for lists of tens of thousands of rows); the
    // model answers the roles of RegisterDelegate.
    RegisterCard(QWidget* page, QAbstractItemModel* model, const Look& look);

    // Labels before the stretch, left to right: a title (13 px bold) and texts such as a count or a
    // total (12 px).
    QLabel* add_title(const QString& text, const QString& color);
    QLabel* add_info_label(const QString& text = {}, const QString& color = QStringLiteral(LOOK_TEXT));
    // Controls after the stretch, left to right; a control label is the caption before a filter.
    QLabel* add_control_label(const QString& text);
    void add_control(QWidget* widget);
    QPushButton* add_primary_button(const QString& text, int height);

    // Fits the columns to their texts (ColumnFitter): numbers, dates, amounts and statuses whole, the
    // free text giving way, the table never scrolling sideways; refitted whenever the card's width
    // changes. Pages call it after filling the table. Cards fitted together share their widths, so
    // the columns of stacked lists line up.
    void fit_columns();
    static void fit_columns(const QList<RegisterCard*>& cards);

    QTableView* view() const { return view_; }
    RegisterTable* table() const; // nullptr when the card shows a model
    RegisterDelegate* delegate() const;
    std::optional<int> id_at(int row) const;
    // The stored name of the row with this id (empty when no row has it).
    QString name_of(int id) const;

    // With a tick column: gives the row its box, not ticked; a row that may not be ticked shows none.
    void set_tickable(int row, bool tickable);
    // The ids of the ticked rows, top to bottom.
    QList<int> ticked_ids() const;

signals:
    // A row button was clicked: its key ("bewerk", "wis", ...) and the row's id.
    void rowAction(const QString& key, int id);

private:
    RegisterCard(QWidget* page, QTableView* view, const Look& look);

    QHBoxLayout* header_ = nullptr;
    int left_count_ = 0;
    Look look_;
    ColumnFitter* fitter_ = nullptr;
    QTableView* view_;
};
