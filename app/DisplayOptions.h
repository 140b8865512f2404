#pragma once

#include <QObject>

// The unit display options and the screening flags a page shows its results with, one property
// each (-1 and false until the page's first answer or device record gives them).
class DisplayOptions : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int diopterPrecision MEMBER m_diopterPrecision NOTIFY diopterPrecisionChanged)
    Q_PROPERTY(int axisPrecision MEMBER m_axisPrecision NOTIFY axisPrecisionChanged)
    Q_PROPERTY(int cylinderNotation MEMBER m_cylinderNotation NOTIFY cylinderNotationChanged)
    Q_PROPERTY(int eyeNotation MEMBER m_eyeNotation NOTIFY eyeNotationChanged)
    Q_PROPERTY(int keratometryUnit MEMBER m_keratometryUnit NOTIFY keratometryUnitChanged)
    Q_PROPERTY(int keratometryIndex MEMBER m_keratometryIndex NOTIFY keratometryIndexChanged)
    Q_PROPERTY(int matchCurrentDevice MEMBER m_matchCurrentDevice NOTIFY matchCurrentDeviceChanged)
    Q_PROPERTY(int vaNotation MEMBER m_vaNotation NOTIFY vaNotationChanged)
    Q_PROPERTY(bool screeningEnabled MEMBER m_screeningEnabled NOTIFY screeningEnabledChanged)
    Q_PROPERTY(bool screeningShowPopUp MEMBER m_screeningShowPopUp NOTIFY screeningShowPopUpChanged)
    Q_PROPERTY(bool screeningVersionValid MEMBER m_screeningVersionValid NOTIFY screeningVersionValidChanged)

public:
    explicit DisplayOptions(QObject *parent = nullptr);

    int diopterPrecision() const { return m_diopterPrecision; }
    int axisPrecision() const { return m_axisPrecision; }
    int cylinderNotation() const { return m_cylinderNotation; }
    int keratometryIndex() const { return m_keratometryIndex; }

signals:
    void diopterPrecisionChanged();
    void axisPrecisionChanged();
    void cylinderNotationChanged();
    void eyeNotationChanged();
    void keratometryUnitChanged();
    void keratometryIndexChanged();
    void matchCurrentDeviceChanged();
    void vaNotationChanged();
    void screeningEnabledChanged();
    void screeningShowPopUpChanged();
    void screeningVersionValidChanged();

private:
    int m_diopterPrecision = -1;
    int m_axisPrecision = -1;
    int m_cylinderNotation = -1;
    int m_eyeNotation = -1;
    int m_keratometryUnit = -1;
    int m_keratometryIndex = -1;
    int m_matchCurrentDevice = -1;
    int m_vaNotation = -1;
    bool m_screeningEnabled = false;
    bool m_screeningShowPopUp = false;
    bool m_screeningVersionValid = false;
};
