#pragma once
#include "documents/canvas_geometry.h"
#include "documents/factuur_layout.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QWidget>

// The A4 page of the layout designer at 2.2 pixels per millimetre: every visible block as a filled
// rectangle with its placeholder text, the user's own company details and logo where the invoice shows them.
// A press selects the topmost block; dragging moves it, or resizes it when the press grips its bottom-right
// corner. Edits the block records in place and never writes the layout file.
class A4Canvas : public QWidget {
    Q_OBJECT

public:
    static constexpr int HANDLE_SIZE = 8; // the drawn corner square

    explicit A4Canvas(QWidget* parent = nullptr); // loads the saved layout and the settings

    Layout& blocks() { return blocks_; }
    const Layout& blocks() const { return blocks_; }
    // Replaces the whole list; the selection stays when its block is still there, else it is
    // cleared without a signal.
    void set_blocks(const Layout& blocks);
    LayoutBlock* get_block(const QString& id);
    QString selected() const { return selected_; }
    // The text written inside a block (ontwerp_teksten by its `content`, else its label).
    QString text_of(const LayoutBlock& b) const;
    // The company logo drawn in the name block in place of the name; null without one.
    const QImage& logo() const { return logo_; }

    // Sets the selection (empty clears it), repaints and sends block_selected.
    void _select(const QString& id);
    void clear_selection(); // without a signal

signals:
    void block_selected(const QString& id);
    // A drag that moved or resized a block has ended.
    void drag_finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Layout blocks_;
    QMap<QString, QString> teksten_;
    QImage logo_;
    QString selected_;
    CanvasGeometry geometry_;
};
