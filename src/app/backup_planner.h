#pragma once
#include <QObject>
#include <QTimer>

// Makes the automatic backup once a day while the program runs (looked at every hour, so a computer
// that slept catches up), and at closing.
class BackupPlanner : public QObject {
    Q_OBJECT
public:
    explicit BackupPlanner(QObject* parent = nullptr);
    void start();
    void bij_afsluiten(); // the backup at closing, whatever the last one's age

private:
    void kijk();
    QTimer timer_;
};

// At start, before the database is opened: a damaged database (PRAGMA quick_check) is named, and the
// newest automatic backup that checks out is offered; on yes it is put back, the damaged file kept.
void controleer_database_bij_start();

// After the database is open: the attachment paths that were gone when they moved into the
// administration, told once; stored files past their retention period removed.
void bijlagen_na_start(bool read_only);
