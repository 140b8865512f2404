import QtQuick
import QtTest

TestCase {
    name: "ScreeningRoad"

    SignalSpy {
        id: resultSpy
        target: screeningController
        signalName: "resultReady"
    }
    SignalSpy {
        id: noOutcomeSpy
        target: screeningController
        signalName: "noOutcome"
    }
    SignalSpy {
        id: finishedSpy
        target: screeningController
        signalName: "finished"
    }
    SignalSpy {
        id: configSpy
        target: ZvScreening
        signalName: "configChanged"
    }

    function test_1_selectGuideline() {
        compare(ZvScreening.categoryList.length, 3)
        ZvScreening.selectGuideline("refraction", "AAPOS_ZVO", false)
        compare(configSpy.count, 1)
        compare(configSpy.signalArguments[0][0], false)
        compare(ZvScreening.selectedGuidelineName("refraction"), "AAPOS (Zenvara One)")
        compare(ZvScreening.categoryList[0].selectedGuideline, "AAPOS (Zenvara One)")
        compare(ZvScreening.config.refraction.guidelines[0].selected, true)
    }

    function test_2_evaluate() {
        // AAPOS: hyperopia above 2.25 D.
        var r = ZvScreening.evaluateAll({ "hyperopia": 3.0, "myopia": 0.0, "astigmatism": 0.0,
                                          "serialNumber": "K100" }, 70)
        compare(r.passed, false)
        compare(r.categories.refraction.results[0].id, "hyperopia")
        compare(r.categories.refraction.results[0].triggered, true)
        compare(r.categories.refraction.results[0].cutoff, 2.25)
        ZvScreening.setMeasurements({ "hyperopia": 1.0, "serialNumber": "K100" })
        ZvScreening.setPatientAge(70)
        compare(ZvScreening.reevaluateAll().passed, true)
        compare(ZvScreening.validateConfig({}), "the configuration is empty")
    }

    function test_3_batch() {
        var runId = screeningController.startScreening([{ "studyID": "00001" }, { "studyID": "00002" },
                                                        { "studyID": "" }], false, 0, 0, 0, 3)
        verify(runId > 0)
        tryCompare(finishedSpy, "count", 1, 5000)
        // 00002 has no result and the third row no patient: neither passes nor fails.
        compare(resultSpy.count, 1)
        compare(resultSpy.signalArguments[0][0], 0)
        compare(resultSpy.signalArguments[0][1], false)
        compare(resultSpy.signalArguments[0][2], runId)
        compare(noOutcomeSpy.count, 2)
        for (var i = 0; i < 2; ++i) {
            compare(noOutcomeSpy.signalArguments[i][0], i + 1)
            compare(noOutcomeSpy.signalArguments[i][1], runId)
        }
        compare(finishedSpy.signalArguments[0][0], runId)
    }
}
