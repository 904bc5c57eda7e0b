#pragma once
#include "documents/factuur_layout.h"

#include <QString>
#include <QUndoCommand>
#include <functional>

// One step of the designer's history: the whole layout before and after an edit. Layouts are a
// few blocks, so whole copies keep undo exact (integers stay integers, keys keep their order).
// Edits with the same non-empty merge key in a row (steps of one spin box on one block) become one
// step.
class LayoutEditCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const Layout&)>;

    // The edit has already been made; the first redo, which the stack runs on push, does nothing.
    LayoutEditCommand(const QString& text, const QString& merge_key, Layout before, Layout after,
                      Apply apply);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    QString merge_key_;
    Layout before_;
    Layout after_;
    Apply apply_;
    bool done_ = true;
};
