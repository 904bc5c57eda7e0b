#pragma once
#include "documents/factuur_layout.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class A4Canvas;
class BlockListPanel;
class PropertiesPanel;
class QPushButton;
class QUndoStack;
struct FactuurDocument;

// The invoice layout designer: the block list, the A4 canvas and the properties panel over one
// in-memory layout, which reaches the layout file only through "💾  Opslaan". Every edit can be
// taken back until the window closes. The preview draws the document `voorbeeld` gives (the caller
// knows where invoices are kept; it may throw DbError); without one there is nothing to preview.
class FactuurDesignerDialog : public QDialog {
    Q_OBJECT

public:
    using Voorbeeld = std::function<std::optional<FactuurDocument>()>;
    explicit FactuurDesignerDialog(QWidget* parent = nullptr, Voorbeeld voorbeeld = {});

    A4Canvas* canvas() const { return canvas_; }
    BlockListPanel* block_list() const { return list_; }
    PropertiesPanel* properties() const { return panel_; }
    QUndoStack* undo_stack() const { return undo_; }

    void done(int result) override; // the history goes with the window

signals:
    void layout_saved();

private:
    void _build();
    void _list_clicked(const QString& id);
    void _canvas_selected(const QString& id);
    void _drag_finished();
    void _panel_changed(const QString& field);
    void _save();
    // Draws the preview document through the layout on the canvas and shows page 1; writes nothing.
    void _preview();
    void _reset();
    // Pushes the difference since the last recorded state as one step, if there is one.
    void _record(const QString& text, const QString& merge_key = {});
    // Puts a layout from the history in place and lets every column follow.
    void _apply(const Layout& blocks);

    A4Canvas* canvas_ = nullptr;
    BlockListPanel* list_ = nullptr;
    PropertiesPanel* panel_ = nullptr;
    QUndoStack* undo_ = nullptr;
    Voorbeeld voorbeeld_;
    bool selecting_ = false; // a selection in one column is echoed by the other; ignore the echo
    bool applying_ = false;  // a history step is being put in place
    Layout recorded_;        // the layout as the last history step left it
};
