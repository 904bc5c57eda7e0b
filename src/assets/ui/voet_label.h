#pragma once

class QLabel;
class RegisterCard;

// The totals line under a register's table: light grey with a rule above, added to the card.
QLabel* voet_label(RegisterCard* card);
