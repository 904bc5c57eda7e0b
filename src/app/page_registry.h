#pragma once
#include <QList>
#include <QString>
#include <functional>

class Page;

// One entry per navigation key, in the order the pages are built and stacked.
struct PageEntry {
    QString key;
    QString title; // top-bar title
    std::function<Page*()> make;
};
const QList<PageEntry>& page_registry();
QString page_title(const QString& key); // empty for an unknown key
