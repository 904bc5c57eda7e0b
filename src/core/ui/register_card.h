#pragma once
#include <QFrame>
#include <QList>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class RegisterTable;

// The one card of a register page: a header row (margins 16, 12, 16, 12; spacing 10) with an optional
// label at the left, a stretch, then the page's own controls and its primary button; a divider; and
// the register table with "Bewerk" and "Wis" in a fixed 140 px last column. The card fills `page`
// without margins.
class RegisterCard : public QFrame {
    Q_OBJECT
public:
    struct Look {
        int stretch_column = 0;
        int row_height = 36;
        int button_spacing = 4; // between "Bewerk" and "Wis"
    };
    RegisterCard(QWidget* page, const QStringList& headers, const Look& look);

    // The label before the stretch (#2c2f3a, 12 px), such as a count or a total.
    QLabel* add_info_label(const QString& text = {});
    // Controls after the stretch, left to right.
    void add_control(QWidget* widget);
    QPushButton* add_primary_button(const QString& text, int height);

    // Widens every column but the stretching one and the buttons to its widest text (up to 240 px),
    // never below the width it was built with, so e-mail addresses, VAT numbers and amounts are not
    // cut off. Pages call it after filling the table.
    void fit_columns();

    RegisterTable* table() const { return table_; }
    std::optional<int> id_at(int row) const;

signals:
    // "Bewerk" and "Wis" of a row that carries an id.
    void editRequested(int id, int row);
    void deleteRequested(int id, int row);

private:
    QHBoxLayout* header_;
    int left_count_ = 0;
    int stretch_column_;
    QList<int> built_widths_; // taken at the first fit, after the page has set its own widths
    RegisterTable* table_;
};
