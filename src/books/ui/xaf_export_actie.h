#pragma once

class QWidget;

// Asks where to save the year's XAF audit file and writes it behind a progress bar that can cancel;
// tells the user where the file and its trial balance went, or why nothing was written.
void exporteer_xaf_auditfile(QWidget* parent, int jaar);
