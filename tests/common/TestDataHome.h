#pragma once

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

// Points the per-user data location at a fresh temporary folder for the life of the object,
// so tests never touch the real application data.
class TestDataHome
{
public:
    TestDataHome() { qputenv("XDG_DATA_HOME", m_dir.path().toUtf8()); }

    QString path() const { return m_dir.path(); }
    QString appDataDir() const { return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation); }

private:
    QTemporaryDir m_dir;
};
