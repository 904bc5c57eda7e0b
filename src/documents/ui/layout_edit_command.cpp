#include "documents/ui/layout_edit_command.h"

LayoutEditCommand::LayoutEditCommand(const QString& text, const QString& merge_key, Layout before,
                                     Layout after, Apply apply)
    : QUndoCommand(text), merge_key_(merge_key), before_(std::move(before)), after_(std::move(after)),
      apply_(std::move(apply)) {}

void LayoutEditCommand::undo() {
    apply_(before_);
    done_ = false;
}

void LayoutEditCommand::redo() {
    if (!done_) apply_(after_);
    done_ = true;
}

int LayoutEditCommand::id() const {
    return merge_key_.isEmpty() ? -1 : 1;
}

bool LayoutEditCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const LayoutEditCommand*>(other);
    if (!next || next->merge_key_ != merge_key_) return false;
    after_ = next->after_;
    setObsolete(after_ == before_); // stepped back to where the run began
    return true;
}
