#pragma once

class QWidget;

// Lets the user choose a closed year and reopen it after a confirmation; answers whether it was
// reopened.
bool heropen_boekjaar_vragen(QWidget* parent);
