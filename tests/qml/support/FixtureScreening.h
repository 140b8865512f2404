#pragma once

#include <QTemporaryDir>

#include <memory>

class ZvScreening;

// The real screening store of the application on a private data folder that holds the fixture
// guideline file (tests/qml/fixtures/screening.json), for the QML tests and the preview scenes:
// result cards evaluate against it and its edits never reach the user's own file.
class FixtureScreening
{
public:
    FixtureScreening();
    ~FixtureScreening();

    // Loaded and ready; null when the fixture could not be put in place.
    ZvScreening *screening() const { return m_screening.get(); }

    // Puts the fixture file back and loads it (emits configChanged).
    bool restore();

private:
    QTemporaryDir m_home;
    std::unique_ptr<ZvScreening> m_screening;
};
