#pragma once

class QApplication;

// The start-up sequence after the application object exists: data directory, database, look,
// main window. Returns the process's exit code.
int run_velmora(QApplication& app);
