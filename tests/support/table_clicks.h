#pragma once
#include <QString>

class QTableView;

// Clicks a row's painted button (by its key, such as "bewerk") with the mouse, the way a user does,
// in a RegisterTable or any table view painted by a RegisterDelegate. False when the row has no
// such button.
bool click_row_button(QTableView* view, int row, const QString& key);
