#pragma once
#include <functional>

class QWidget;

// Runs `werk`, which blocks the GUI thread, while `editor` takes no input: a busy cursor and the editor
// disabled. Input that queued up meanwhile reaches the still-disabled editor before it is enabled again,
// so a click made during the wait starts nothing afterwards.
void bezig_wachten(QWidget* editor, const std::function<void()>& werk);
