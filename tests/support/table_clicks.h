#pragma once
#include <QString>

class RegisterTable;

// Clicks a row's painted button with the mouse, the way a user does. False when the row has no
// such button.
bool click_row_button(RegisterTable* table, int row, const QString& text);
