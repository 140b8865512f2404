import QtQuick
import QtTest
import ZenvaraOne.Cpp.Extensions 1.0
import ZenvaraOne.Test 1.0
import "qrc:/global"
import "qrc:/store"
import "ShellTestUtils.js" as Utils

// The real patient panel on both pages that host it, against the fake controller and its real
// patient database: every kind of field, typed into and left in every way a user leaves it,
// stores the typed value once and leaves the focus where the user put it; the panel and an
// open field outlive a database update.
Item {
    id: root
    width: 1300
    height: 2200

    TestCase {
        id: hostCase
        name: "PatientPanelHosts"
        when: windowShown

        ListModel { id: languageOptions }

        function initTestCase() {
            HvLanguage.updateLanguage("EN")
        }

        function init() {
            ViewportStore.updateScreenType(1300, 2200)
            MainController.bluetoothStatus = ENUMS.CONNECTED
            MainController.deviceShadow = JSON.stringify({
                "serialNumber": "N100", "softwareVersion": "8.1.0", "resetIndex": 1, "deviceModel": 0,
                "availableMemory": 2, "battery": { "batteryLevel": 55, "isCharging": false },
                "results": { "patientID": 3, "rightEye": [], "leftEye": [] },
                "settings": { "diopter_precision": 0, "axis_precision": 0, "cyl_notation": 0, "eye_notation": 0,
                              "keratometryUnit": 0, "keratometricIdx": 3, "va_notation": 0,
                              "screening_mode": false, "screening_pop_up": false },
                "screening_cfg": {} })
            MainController.unitDisplayOptions = { "DiopterPrecision": 0, "AxisPrecision": 0, "CylinderNotation": 0,
                                                  "EyeNotation": 0, "KeratometryUnit": 0, "KeratometryIndex": 3,
                                                  "MatchCurrentDevice": 0, "VaNotation": 0 }
            MainController.updatesSucceed = true
            MainController.createPatientFails = false
            MainController.resetPatients()
            verify(MainController.addFakeResult({ "device_serial_number": "N100", "patient_id": 3, "reset_index": 1,
                                                  "eye": "OD", "measurement_number": 1, "datetime": "14/03/2025 10:20",
                                                  "measure_mode": 0, "softwareVersion": "8.1.0" }))
            // A cylinder on the right eye, so that an axis there is kept.
            MainController.addFakePatient({ "study_ID": "P-1", "patient_name": "Ana", "glasses_cylinder_right": "-0.50" })
            MainController.tieSeries("P-1", 3, "N100", 1)
            MainController.clearCalls()
        }

        function createHost(host) {
            const url = host === "connected" ? "qrc:/screens/MyDeviceSection/DeviceConnectedPage.qml"
                                             : "qrc:/screens/PatientLog/PatientPage.qml"
            const component = Qt.createComponent(url)
            compare(component.status, Component.Ready, component.errorString())
            const common = { "studyID": "", "language": "EN", "languageOptions": languageOptions, "active": true }
            const own = host === "connected" ? { "prevPatientID": 0 }
                                             : { "headerSelected": "Results", "patientId": 3, "serialNumber": "N100",
                                                 "resetIndex": 1 }
            const page = createTemporaryObject(component, root, Object.assign(common, own))
            verify(page !== null)
            compare(page.__studyID, "P-1")
            // Tall enough to show the whole unfolded panel without scrolling.
            page.height = root.height
            page.__folded = false
            waitForRendering(page)
            return page
        }

        function panel(page) {
            return Utils.deepFind(page, "patientInfoLoader").item
        }

        function find(item, name) {
            const found = Utils.deepFind(item, name)
            verify(found !== null, "no " + name)
            return found
        }

        function calls(prefix) {
            return MainController.calls.filter(c => c.startsWith(prefix))
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c)
        }

        // Each kind: where it is clicked, the input that takes the keys, what is typed, the
        // writer call that stores it, the stored value read back, and the cell Tab opens.
        readonly property var kinds: ({
            "info row": { "click": p => find(p, "occupationTextInput"), "input": p => find(p, "occupationTextInput"),
                          "typed": "Teacher", "writer": "updatePatientField(patientOccupation,",
                          "stored": page => MainController.storedPatient("P-1").patient_occupation, "value": "Teacher" },
            "name": { "click": p => find(p, "nameTextInput"), "input": p => find(p, "nameTextInput"), "typed": "Maria",
                      "writer": "updatePatientField(patientName,", "clear": true,
                      "stored": page => MainController.storedPatient("P-1").patient_name, "value": "Maria" },
            "comments": { "click": p => find(p, "commentsTextInput"), "input": p => find(p, "commentsTextInput"),
                          "typed": "Seen", "writer": "updatePatientField(additionalComments,",
                          "stored": page => MainController.storedPatient("P-1").additional_comments, "value": "Seen" },
            "other conditions": { "click": p => find(p, "otherConditionsTextInput"),
                                  "input": p => find(p, "otherConditionsTextInput"), "typed": "Amblyopia",
                                  "writer": "updatePatientField(otherEyeHealthConditions,",
                                  "stored": page => MainController.storedPatient("P-1").other_eye_health_conditions,
                                  "value": "Amblyopia" },
            "diopter": { "click": p => find(find(p, "currentGlassesForm"), "sOD"),
                         "input": p => find(find(p, "currentGlassesForm"), "sOD").input,
                         "typed": "-1.25", "writer": "updatePatientField(currentGlasses,",
                         "stored": page => Number(page.__currentGlasses.get(0).OD), "value": -1.25,
                         "next": p => find(find(p, "currentGlassesForm"), "cOD").input },
            "axis": { "click": p => find(find(p, "currentGlassesForm"), "aOD"),
                      "input": p => find(find(p, "currentGlassesForm"), "aOD").input,
                      "typed": "45", "writer": "updatePatientField(currentGlasses,",
                      "stored": page => Number(page.__currentGlasses.get(2).OD), "value": 45,
                      "next": p => find(find(p, "currentGlassesForm"), "additionOD").input },
            "visual acuity": { "click": p => find(find(p, "eyesHealthForm"), "vaOD"),
                               "input": p => find(find(p, "eyesHealthForm"), "vaOD").input,
                               "typed": "0.5", "writer": "updatePatientField(uncorrectedVa,",
                               "stored": page => Number(Number(page.__uncorrectedVa.OD).toFixed(4)), "value": 0.301,
                               "next": p => find(find(p, "eyesHealthForm"), "vaOS").input }
        })

        function test_leave_data() {
            const rows = []
            for (const host of ["connected", "patient page"]) {
                for (const kind of Object.keys(kinds)) {
                    for (const way of ["Return", "Tab", "click into another field", "click on the background",
                                       "click on the page beside the panel", "fold indicator",
                                       "database update, then Return"]) {
                        // Tab moves through the cells of a chain; the text fields have none.
                        if (way === "Tab" && kinds[kind].next === undefined)
                            continue
                        rows.push({ "tag": host + ": " + kind + " by " + way, "host": host, "kind": kind, "way": way })
                    }
                }
            }
            return rows
        }

        function test_leave(data) {
            const page = createHost(data.host)
            const kind = kinds[data.kind]
            const shown = panel(page)
            mouseClick(kind.click(shown))
            const input = kind.input(shown)
            verify(input.activeFocus, "one click opens the field")
            if (kind.clear === true)
                keyClick(Qt.Key_A, Qt.ControlModifier)
            if (data.way === "database update, then Return") {
                typeText(kind.typed.slice(0, 2))
                MainController.databaseUpdated()
                verify(panel(page) === shown, "the panel outlives the update")
                verify(input.activeFocus, "the field stays open")
                typeText(kind.typed.slice(2))
            } else {
                typeText(kind.typed)
            }
            const before = calls(kind.writer).length
            const other = find(shown, "phoneTextInput")
            switch (data.way) {
            case "Return":
            case "database update, then Return":
                keyClick(Qt.Key_Return)
                verify(!input.activeFocus)
                break
            case "Tab":
                keyClick(Qt.Key_Tab)
                verify(kind.next(shown).activeFocus, "the next cell holds the focus")
                break
            case "click into another field":
                mouseClick(other)
                verify(other.activeFocus, "the click opens the other field")
                break
            case "click on the background":
                mouseClick(find(shown, "panelBackground"), 3, 3)
                verify(!shown.hasInputFocus)
                break
            case "click on the page beside the panel":
                mouseClick(page, page.width - 5, page.height - 5)
                verify(!shown.hasInputFocus)
                break
            case "fold indicator":
                mouseClick(find(shown, "unfoldIndicator"))
                compare(page.__folded, true)
                verify(!shown.hasInputFocus)
                break
            }
            compare(calls(kind.writer).length, before + 1, "stored once")
            compare(kind.stored(page), kind.value)
            verify(panel(page) === shown, "the panel is not re-created")
            if (data.way === "Tab")
                verify(kind.next(shown).activeFocus, "the next cell keeps the focus while the value is stored")
        }

        // Escape puts the stored value back and writes nothing; a value stored meanwhile shows.
        function test_escape_data() {
            return [{ "tag": "connected", "host": "connected" }, { "tag": "patient page", "host": "patient page" }]
        }

        function test_escape(data) {
            const page = createHost(data.host)
            const shown = panel(page)
            const occupation = find(shown, "occupationTextInput")
            mouseClick(occupation)
            typeText("Teacher")
            MainController.updatePatientField("patient_occupation", "Nurse", "P-1")
            MainController.databaseUpdated()
            compare(occupation.text, "Teacher")
            MainController.clearCalls()
            keyClick(Qt.Key_Escape)
            verify(!occupation.activeFocus)
            tryCompare(occupation, "text", "Nurse")
            compare(calls("updatePatientField(").length, 0)
            const sphere = find(find(shown, "currentGlassesForm"), "sOD")
            mouseClick(sphere)
            typeText("-2")
            keyClick(Qt.Key_Escape)
            verify(!sphere.input.activeFocus)
            compare(calls("updatePatientField(currentGlasses,").length, 0)
            compare(sphere.input.text, "")
        }

        // The name left by a click on the birthday row: the name is stored once and that one
        // click opens the menu. The date typed into it survives a database update and is stored
        // once when a press outside closes the menu.
        function test_birthday_data() {
            return [{ "tag": "connected", "host": "connected" }, { "tag": "patient page", "host": "patient page" }]
        }

        function test_birthday(data) {
            const page = createHost(data.host)
            const shown = panel(page)
            const name = find(shown, "nameTextInput")
            mouseClick(name)
            verify(name.activeFocus, "one click opens the name")
            typeText(" Ruiz")
            const menu = find(shown, "bdayFloatingMenu")
            mouseClick(find(shown, "bdayTextContainer"))
            compare(calls("updatePatientField(patientName,").length, 1, "the name is stored once")
            compare(MainController.storedPatient("P-1").patient_name, "Ana Ruiz")
            tryCompare(menu, "opened", true)
            for (const [box, text] of [[menu.dayInput, "7"], [menu.monthInput, "11"], [menu.yearInput, "2001"]]) {
                mouseClick(find(box, "dateBox"))
                verify(box.textInput.activeFocus, "one click opens " + box.objectName)
                typeText(text)
                if (box === menu.monthInput) {
                    MainController.databaseUpdated()
                    verify(panel(page) === shown, "the panel outlives the update")
                    verify(menu.opened, "the menu stays open")
                }
            }
            compare(calls("updatePatientField(patientBirthday,").length, 0)
            mouseClick(find(shown, "panelBackground"), 3, 3)
            // The menu reports once its closing animation is over.
            tryCompare(menu, "visible", false)
            compare(calls("updatePatientField(patientBirthday,").length, 1, "the birthday is stored once")
            compare(MainController.storedPatient("P-1").patient_birthday, "07/11/2001")
            compare(calls("updatePatientField(patientName,").length, 1)
            verify(panel(page) === shown, "the panel is not re-created")
        }

        // The rows of the panel that name the field of `key` (and its `part`), in the visual tree.
        function rowsOf(item, key, part, found) {
            const all = found || []
            if (!item)
                return all
            if (item.fieldKey === key && (part === undefined || item.part === part))
                all.push(item)
            const children = item.children || []
            for (let i = 0; i < children.length; ++i)
                rowsOf(children[i], key, part, all)
            return all
        }

        function rowOf(shown, key, part) {
            const rows = rowsOf(shown, key, part)
            compare(rows.length, 1, "one row names " + key)
            return rows[0]
        }

        function typeInto(input, text) {
            mouseClick(input)
            verify(input.activeFocus)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            typeText(text)
            keyClick(Qt.Key_Return)
        }

        function popupItem(popup, name) {
            tryVerify(() => Utils.deepFindAll(popup.contentItem, name).length > 0, 2000, "no " + name)
            return Utils.deepFindAll(popup.contentItem, name)[0]
        }

        // Each field the panel shows: its row found by the key it names, an edit made there, what
        // the write carries (a text, or the JSON of a map or rows) and what the database holds.
        readonly property var fieldEdits: [
            { "key": "patientName", "edit": (shown, row) => typeInto(find(row, "nameTextInput"), "Maria"),
              "written": "Maria", "stored": p => p.patient_name, "value": "Maria" },
            { "key": "patientBirthday", "edit": (shown, row) => {
                const menu = find(shown, "bdayFloatingMenu")
                mouseClick(row)
                tryCompare(menu, "opened", true)
                for (const [box, text] of [[menu.dayInput, "7"], [menu.monthInput, "11"], [menu.yearInput, "2001"]]) {
                    mouseClick(find(box, "dateBox"))
                    typeText(text)
                }
                mouseClick(find(shown, "panelBackground"), 3, 3)
                tryCompare(menu, "visible", false)
              }, "written": "07/11/2001", "stored": p => p.patient_birthday, "value": "07/11/2001" },
            { "key": "patientGender", "edit": (shown, row) => {
                const menu = find(shown, "genderFloatingMenu")
                mouseClick(row)
                tryCompare(menu, "opened", true)
                mouseClick(popupItem(menu, "genderOption_Male"))
                tryCompare(menu, "visible", false)
              }, "written": "Male", "stored": p => p.patient_gender, "value": "Male" },
            { "key": "patientEthnicity", "edit": (shown, row) => typeInto(row.textInput, "E"), "written": "E",
              "stored": p => p.patient_ethnicity, "value": "E" },
            { "key": "patientOccupation", "edit": (shown, row) => typeInto(row.textInput, "Teacher"),
              "written": "Teacher", "stored": p => p.patient_occupation, "value": "Teacher" },
            { "key": "patientStudentCurrentGrade", "edit": (shown, row) => typeInto(row.textInput, "5"),
              "written": "5", "stored": p => p.patient_student_current_grade, "value": "5" },
            { "key": "patientAcademicQualification", "edit": (shown, row) => typeInto(row.textInput, "MSc"),
              "written": "MSc", "stored": p => p.patient_academic_qualification, "value": "MSc" },
            { "key": "patientPhone", "edit": (shown, row) => typeInto(row.textInput, "+3461"), "written": "+3461",
              "stored": p => p.patient_phone, "value": "+3461" },
            { "key": "patientEmail", "edit": (shown, row) => typeInto(row.textInput, "a@b.c"), "written": "a@b.c",
              "stored": p => p.patient_email, "value": "a@b.c" },
            { "key": "patientAddress", "part": "City", "edit": (shown, row) => typeInto(row.textInput, "Oslo"),
              "written": "{", "stored": p => p.patient_address.split(";")[3], "value": "Oslo" },
            { "key": "organizationName", "edit": (shown, row) => typeInto(row.textInput, "Org"), "written": "Org",
              "stored": p => p.organization_name, "value": "Org" },
            { "key": "organizationSite", "edit": (shown, row) => typeInto(row.textInput, "Site"), "written": "Site",
              "stored": p => p.organization_site, "value": "Site" },
            { "key": "currentGlasses", "edit": (shown, row) => typeInto(find(row, "sOD").input, "-1.25"),
              "written": "[", "stored": p => p.glasses_sphere_right, "value": "-1.25" },
            { "key": "subjectiveRefraction", "edit": (shown, row) => typeInto(find(row, "sOS").input, "2"),
              "written": "[", "stored": p => p.subjective_sphere_left, "value": "2.00" },
            { "key": "uncorrectedVa", "edit": (shown, row) => typeInto(find(row, "vaOD").input, "0.5"),
              "written": "{", "stored": p => Number(p.uncorrected_va_right).toFixed(3), "value": "0.301" },
            { "key": "eyeHealthConditions", "edit": (shown, row) => {
                mouseClick(find(row, "eyeConditionsButton"))
                const popup = find(shown, "eyeConditionsPopup")
                tryCompare(popup, "opened", true)
                mouseClick(popupItem(popup, "conditionBox_DryEye"))
                keyClick(Qt.Key_Escape)
                tryCompare(popup, "visible", false)
              }, "written": "[", "stored": p => p.eye_health_conditions, "value": "DryEye" },
            { "key": "otherEyeHealthConditions", "edit": (shown, row) => typeInto(find(row, "otherConditionsTextInput"),
                                                                                  "Amblyopia"),
              "written": "Amblyopia", "stored": p => p.other_eye_health_conditions, "value": "Amblyopia" },
            { "key": "correctionGiven", "edit": (shown, row) => mouseClick(find(row, "correctionGivenCheckBox")),
              "written": "1", "stored": p => p.correction_given, "value": "1" },
            { "key": "additionalComments", "edit": (shown, row) => typeInto(find(row, "commentsTextInput"), "Seen"),
              "written": "Seen", "stored": p => p.additional_comments, "value": "Seen" }
        ]

        function test_fieldWrittenByItsKey_data() {
            const rows = []
            for (const host of ["connected", "patient page"]) {
                for (const field of fieldEdits)
                    rows.push({ "tag": host + ": " + field.key, "host": host, "field": field })
            }
            return rows
        }

        // An edit in the row of each field reaches the one write under that field's key, in the
        // form the controller takes, and is stored for the patient the panel shows; every field of
        // the record but the page's study ID has its row.
        function test_fieldWrittenByItsKey(data) {
            const page = createHost(data.host)
            const shown = panel(page)
            const field = data.field
            const row = rowOf(shown, field.key, field.part)
            MainController.clearCalls()
            field.edit(shown, row)
            const writes = calls("updatePatientField(")
            compare(writes.length, 1, writes.join(" "))
            const prefix = "updatePatientField(" + field.key + "," + field.written
            verify(writes[0].startsWith(prefix) && writes[0].endsWith(",P-1)"), writes[0])
            compare(field.stored(MainController.storedPatient("P-1")), field.value)
            const shownKeys = fieldEdits.map(f => f.key).concat(["studyID"])
            compare(Object.keys(MainController.getPatient("P-1")).filter(k => shownKeys.indexOf(k) < 0), [])
        }

        // Backtab runs the chain backwards and stores the cell it leaves.
        function test_backtab() {
            const page = createHost("patient page")
            const form = find(panel(page), "currentGlassesForm")
            mouseClick(find(form, "additionOD"))
            typeText("1")
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(find(form, "aOD").input.activeFocus)
            compare(Number(page.__currentGlasses.get(4).OD), 1)
        }
    }
}
