#pragma once
#include <QList>
#include <QString>

// The sidebar's sections and entries, top to bottom.
struct SidebarEntry {
    QString key;
    QString label;
    QString icon;
};
struct SidebarSection {
    QString name;
    QList<SidebarEntry> entries;
};
const QList<SidebarSection>& sidebar_sections();
QString nav_button_text(const SidebarEntry& entry); // two spaces, icon, two spaces, label
