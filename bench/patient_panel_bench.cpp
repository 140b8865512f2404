// patient_panel_bench [builds]: the mean time to build the complete patient information panel
// for a patient with every field filled (offscreen), as the pages rebuild it after each stored
// edit. A build is the creation of the panel and the layout pass of the next frame.

#include "FakeMainController.h"
#include "ProjectEnums.h"
#include "QmlTestSupport.h"
#include "device/DeviceShadowKeys.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml>
#include <cstdio>
#include <memory>

namespace {

// A host that builds the panel from the inputs the connected page would hand in.
const char *const kHost = R"(
import QtQuick
import "qrc:/global"
import "qrc:/store"

Item {
    id: host
    width: 1200
    height: 1400

    Component {
        id: listComponent
        ListModel { dynamicRoles: true }
    }

    Component {
        id: panelComponent
        PatientInfoWidget {}
    }

    function list(rows) {
        const model = listComponent.createObject(host)
        for (const row of rows)
            model.append(row)
        return model
    }

    function prescription() {
        const rows = []
        const values = ["-1.25", "-0.75", "90", "-1.75", "1.50", "0.50"]
        for (let i = 0; i < 6; ++i)
            rows.push({ "OD": values[i], "OS": values[i], "Bino": "" })
        rows.push({ "OD": "0.1000", "OS": "0.0000", "Bino": "0.0000" })
        rows.push({ "OD": "0.2000", "OS": "0.1000", "Bino": "-0.1000" })
        return list(rows)
    }

    property var inputs: null

    function prepare() {
        const keys = ["Cataracts", "CornealInflammation", "CornealOpacity", "DryEye", "Glaucoma", "HighIOP",
                      "Keratoconus", "Presbyopia", "Pterygium", "Strabismus"]
        const patients = [{ "StudyId": "Create patient", "PatientName": "" }]
        for (let i = 0; i < 20; ++i)
            patients.push({ "StudyId": "P-" + i, "PatientName": "Patient " + i })
        inputs = {
            "record": {
                "studyID": "STUDY-2025-000123", "patientName": "Maximiliana Fernandez", "patientBirthday": "29/02/2000",
                "patientGender": "Female", "patientEthnicity": "Basque", "patientOccupation": "Teacher",
                "patientStudentCurrentGrade": "12", "patientAcademicQualification": "Master", "patientPhone": "+34600111222",
                "patientEmail": "ana@example.org",
                "patientAddress": { "AddressLine1": "Calle Mayor 12", "AddressLine2": "Flat 2", "PostalCode": "01001",
                                    "City": "Vitoria", "Country": "Spain" },
                "organizationName": "Clinic North", "organizationSite": "Room 4",
                "uncorrectedVa": { "OD": "0.3000", "OS": "0.2000", "Bino": "0.1000" },
                "eyeHealthConditions": list(keys.map((k, i) => ({ "key": k, "checked": i % 3 === 0 }))),
                "otherEyeHealthConditions": "Amblyopia", "correctionGiven": true,
                "additionalComments": "Second visit; reports tired eyes when reading.",
                "subjectiveRefraction": prescription(), "currentGlasses": prescription()
            },
            "eyeNotation": 0, "vaNotation": 0,
            "folded": false, "filteredPatients": list(patients), "headerSelected": "Results", "width": 1200
        }
    }

    function build() {
        return panelComponent.createObject(host, inputs)
    }
}
)";

} // namespace

// Sets up the fake back end, the QML engine and an offscreen window, builds one panel untimed,
// then times the requested number of builds. Exit code 2 means the setup failed, 1 that a timed
// build gave no panel.
int main(int argc, char **argv)
{
    // Must precede the QGuiApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int builds = argc > 1 ? QByteArray(argv[1]).toInt() : 50;

    // Declared before the engine, so destroyed after it: the directory and the registered objects
    // outlive the QML that uses them.
    QTemporaryDir storage;
    FakeMainController controller;
    ProjectEnums enums;
    DeviceShadowKeys shadowKeys;
    QmlTestSupport support(storage.path());
    if (!support.installLanguageDatabase())
        return 2;
    // The engine hands out these very instances and does not own them. They have to be registered
    // before a document that imports the module is compiled.
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "MainController", &controller);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "ENUMS", &enums);
    qmlRegisterSingletonInstance("ZenvaraOne.Cpp.Extensions", 1, 0, "SHADOW_KEYS", &shadowKeys);

    QQmlEngine engine;
    engine.setOfflineStoragePath(storage.path());
    QQmlComponent component(&engine);
    // The source comes from memory; the URL serves as its base for relative references and as the
    // name in error messages.
    component.setData(kHost, QUrl(QStringLiteral("qrc:/components/MyDeviceSection/DeviceConnected/bench-host.qml")));
    std::unique_ptr<QObject> host(component.create());
    if (!host) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QQuickWindow window;
    window.resize(1200, 1400);
    // An item made from C++ has no place in a scene until it gets a visual parent. That parent
    // does not own it: the unique_ptr still deletes the host.
    qobject_cast<QQuickItem *>(host.get())->setParentItem(window.contentItem());
    window.show();

    // Fills the host's inputs once, outside the timing; each build reads the same object, which is
    // null until this call.
    QMetaObject::invokeMethod(host.get(), "prepare");
    // One build first: the components are compiled and cached then, as in the application.
    auto buildOnce = [&] {
        // A QML function without type annotations returns its value as a QVariant, so the return
        // argument has to be one too.
        QVariant panel;
        QMetaObject::invokeMethod(host.get(), "build", Q_RETURN_ARG(QVariant, panel));
        QObject *item = panel.value<QObject *>();
        // Lets the pending layout and frame work run inside the timed span; without it only the
        // object creation would be measured.
        QCoreApplication::processEvents();
        return item;
    };
    // The caller owns what buildOnce returns. A null here is harmless to delete, and the loop
    // below reports a build that fails.
    delete buildOnce();

    qint64 total = 0;
    for (int i = 0; i < builds; ++i) {
        QElapsedTimer timer;
        timer.start();
        QObject *panel = buildOnce();
        // Read before the check and the delete, so tearing the panel down is not counted.
        total += timer.nsecsElapsed();
        if (!panel) {
            std::fprintf(stderr, "the panel was not built\n");
            return 1;
        }
        delete panel;
        // Handles what the deletion left queued now, so that the next build's time does not
        // include it.
        QCoreApplication::processEvents();
    }
    // Nanoseconds to mean milliseconds: 50 builds totalling 1,500,000,000 ns give 30,000,000 ns
    // each, printed as 30.00 ms. The budget is only printed; exceeding it does not change the exit
    // code.
    std::printf("patient panel, full patient: %d builds, mean %.2f ms (budget 40 ms)\n", builds,
                double(total) / builds / 1e6);
    return 0;
}
