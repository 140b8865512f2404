# The QML documents of the application, relative to this folder, in resource layout.
set(ZV_QML_FILES
  main.qml
  MainPage.qml
  global/qmldir
  global/colors.qml
  global/sizes.qml
  global/HvLanguage.qml
  global/VersionRules.js
  global/FirmwareUpdateTexts.js
  global/EntryRules.js
  store/qmldir
  store/viewportStore.qml
  components/Layout/PageContent.qml
  components/Layout/TopNavBarContent.qml
  components/Layout/CardShadow.qml
  # The test results panel.
  components/MyDeviceSection/DeviceConnected/ResultRows.js
  components/MyDeviceSection/DeviceConnected/TestResultsWidget.qml
  components/MyDeviceSection/DeviceConnected/TopNavBarConnected.qml
  # The patient information panel and its forms.
  components/MyDeviceSection/DeviceConnected/PatientInfoWidget.qml
  components/MyDeviceSection/DeviceConnected/PatientPanelRules.js
  components/MyDeviceSection/DeviceConnected/PanelCommitArea.qml
  components/MyDeviceSection/DeviceConnected/PatientRecord.qml
  components/MyDeviceSection/DeviceConnected/AutoCompleteWidget.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PatientFormRules.js
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PatientBasicInfo.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PatientEyesHealthInfo.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/GenderFloatingMenu.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/GenderButton.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/BirthdayFloatingMenu.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/DateComponent.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PatientAdditionalInfo.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PatientAddressInfo.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PatientAdditionalComments.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/SubjectiveRefraction.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/CurrentGlasses.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/VisualAcuityTextInput.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/DiopterTextInput.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/AxisTextInput.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PrescriptionForm.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/PrescriptionRules.js
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/InfoSectionFrame.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoSubcomponents/InfoRow.qml
  components/MyDeviceSection/DeviceConnected/TestResultsSubcomponents/DateTest.qml
  components/MyDeviceSection/DeviceConnected/TestResultsSubcomponents/ResultsCard.qml
  components/MyDeviceSection/DeviceConnected/TestResultsSubcomponents/NavButtons.qml
  # The wavefront, Zernike and retinal views of the detailed results page.
  components/MyDeviceSection/DetailedResults/WavefrontRules.js
  components/MyDeviceSection/DetailedResults/ColorMapLegend.qml
  components/MyDeviceSection/DetailedResults/WaveFrontsMaps.qml
  components/MyDeviceSection/DetailedResults/ZernikeCoefficient.qml
  components/MyDeviceSection/DetailedResults/RetinalImageQuality.qml
  # The window shell, its sections and navigation bars.
  qtquickcontrols2.conf
  navigation_sections/MyDeviceSection.qml
  navigation_sections/PatientLogSection.qml
  components/Navigation/BottomNavigationBar/BottomNavigationBar.qml
  components/Navigation/SideNavigationBar/SideNavigationBar.qml
  components/Navigation/SideNavigationBar/SideNavTabButton.qml
  # The common widgets and dialogs.
  components/Messages/StandardButton.qml
  components/Messages/Message.qml
  components/Messages/DeferredMessage.qml
  components/Messages/DatabaseProblem.js
  components/Messages/BtSecurityMessage.qml
  components/Messages/UpdateMessage.qml
  components/Messages/QuickStartMessage.qml
  components/Loaders/LoadingIndicator.qml
  components/Loaders/PageComing.qml
  components/UI/SearchBarTopNavigation.qml
  components/UI/ScrollBarDefault.qml
  components/UI/HorizontalSeparator.qml
  components/UI/VerticalSeparator.qml
  components/UI/AndroidToast.qml
  components/UI/EntryHint.qml
  components/UI/BatteryLevelIndicator.qml
  components/UI/ElevationShadow.qml
  components/UI/FileChooser.qml
  components/UI/FileChoiceRules.js
  # The device settings page and its sections.
  components/MyDeviceSection/DeviceSettings/DeviceSettingsRules.js
  components/MyDeviceSection/DeviceSettings/SettingsButton.qml
  components/MyDeviceSection/DeviceSettings/SettingsComponent.qml
  components/MyDeviceSection/DeviceSettings/SettingsFloatingMenu.qml
  components/MyDeviceSection/DeviceSettings/TopNavBarSettings.qml
  components/MyDeviceSection/DeviceSettings/DeviceStateSettings.qml
  components/MyDeviceSection/DeviceSettings/BasicSettings.qml
  components/MyDeviceSection/DeviceSettings/MeasurementSettings.qml
  components/MyDeviceSection/DeviceSettings/FirmwareManagement.qml
  components/MyDeviceSection/DeviceSettings/PrescriptionDisplaySettings.qml
  components/MyDeviceSection/DeviceSettings/AdvancedSettings.qml
  screens/MyDeviceSection/DeviceSettingsPage.qml
  # The top-bar menu and its pages.
  components/HamburgerMenu/MenuRules.js
  components/HamburgerMenu/HamburgerMenu.qml
  components/HamburgerMenu/HamburgerMenuPages.qml
  components/HamburgerMenu/HamburgerMenuButton.qml
  components/HamburgerMenu/TopNavBarMessageOption.qml
  components/HamburgerMenu/LanguageTabPage.qml
  components/HamburgerMenu/DataProtectionPage.qml
  # The report wizard.
  components/PDFReport/PDFReportRules.js
  components/PDFReport/PDFMainPopUp.qml
  components/PDFReport/MeasurementsSelectionScreen.qml
  components/PDFReport/SubjetiveSelectionPage.qml
  components/PDFReport/CustomizationScreen.qml
  screens/MyDeviceSection/DeviceConnectedPage.qml
  screens/MyDeviceSection/ConnectedPageRules.js
  screens/MyDeviceSection/ConnectedPageHeader.qml
  screens/MyDeviceSection/ConnectedReportRequest.qml
  screens/MyDeviceSection/ConnectedPageMessages.qml
  screens/MyDeviceSection/ConnectedResultsPanel.qml
  screens/MyDeviceSection/ConnectedDeviceRecord.qml
  screens/MyDeviceSection/DetailedResults.qml
  # The patient page of the patient log and its add-result dialog.
  screens/PatientLog/PatientPage.qml
  screens/PatientLog/PatientPageRules.js
  screens/PatientLog/PatientPageMessages.qml
  screens/PatientLog/PatientPageHeader.qml
  screens/PatientLog/PatientReportRequest.qml
  screens/PatientLog/PatientDeviceOptions.qml
  screens/PatientLog/PatientPageResults.qml
  components/PatientLogSection/TopNavBarPatient.qml
  components/MyDeviceSection/DeviceConnected/AddResultPopup.qml
  components/MyDeviceSection/DeviceConnected/PatientRecordPanel.qml
  # The patient log's records page.
  screens/PatientLog/RecordsPage.qml
  components/PatientLogSection/RecordRules.js
  components/PatientLogSection/ColumnHeader.qml
  components/PatientLogSection/RecordsHeader.qml
  components/PatientLogSection/RecordComponent.qml
  components/PatientLogSection/CellToolTip.qml
  components/PatientLogSection/TestRecord.qml
  components/PatientLogSection/RecordsRow.qml
  components/PatientLogSection/TopNavBarPatientLog.qml
  # The device discovery page.
  screens/MyDeviceSection/DeviceNotConnectedPage.qml
  screens/MyDeviceSection/DeviceDiscovery.js
  components/MyDeviceSection/DeviceNotConnected/ListDevices.qml
  components/MyDeviceSection/DeviceNotConnected/BluetoothState.qml
  components/MyDeviceSection/DeviceNotConnected/TopNavBarNotConnected.qml
  # The detailed results page's cards and top bar.
  components/MyDeviceSection/DetailedResults/DetailedConversions.js
  components/MyDeviceSection/DetailedResults/ResultCardFrame.qml
  components/MyDeviceSection/DetailedResults/PaneTable.qml
  components/MyDeviceSection/DetailedResults/RefractionPane.qml
  components/MyDeviceSection/DetailedResults/KeratometryPane.qml
  components/MyDeviceSection/DetailedResults/PupilSizePane.qml
  components/MyDeviceSection/DetailedResults/TopNavBarDetailedResults.qml
  # The report settings screen, its logo button and the threshold range slider.
  components/PDFReport/ReportSettingsRules.js
  components/PDFReport/ReportSettingsHost.js
  components/PDFReport/RangeSliderRules.js
  components/PDFReport/PDFSettingsButton.qml
  components/PDFReport/SettingsScreen.qml
  components/PDFReport/SettingsPageRangeSlider.qml
  # The screening screens.
  components/Screening/ScreeningRules.js
  components/Screening/RiskFactorRowComponent.qml
  components/Screening/ScreeningCategoryPage.qml
  components/Screening/ScreeningController.qml
  components/Screening/ScreeningCategoryRowComponent.qml
  components/Screening/ScreeningMainPage.qml
  components/Screening/ScreeningResultPane.qml
  components/Screening/TopNavBarScreeningResults.qml
  components/Screening/ScreeningResultsPage.qml
  components/Screening/ScreeningSettings.qml
  # The menu's unit display options, text export and patient display options pages.
  components/HamburgerMenu/MenuPageRules.js
  components/HamburgerMenu/ComboBoxPrecisionPrescriptionSettings.qml
  components/HamburgerMenu/UnitDisplayOptionsPopUp.qml
  components/HamburgerMenu/ExportToTextFileMenu.qml
  # The login and recovery screens.
  navigation_sections/LoginSection.qml
  screens/LoginPage/LoginPage.qml
  screens/LoginPage/RecoveryPage.qml
  screens/LoginPage/ResetLoginCodePage.qml
  screens/LoginPage/LoginRules.js
  components/LoginSection/PasswordInputComponent.qml
  components/LoginSection/RecoveryCodeComponent.qml
  components/LoginSection/RecoveryCodeCopyButton.qml
  components/LoginSection/TopNavBarLoginPage.qml
  # The developer settings page.
  screens/MyDeviceSection/DevelSettingsPage.qml
  components/MyDeviceSection/DevelSettings/TopNavBarDevelSettings.qml
  # The Support section and its technical support page.
  navigation_sections/SupportSection.qml
  components/SupportSection/SupportButton.qml
  components/SupportSection/TopNavBarSupport.qml
  components/SupportSection/Connectivity.js
  components/SupportSection/TechnicalSupportRules.js
  screens/SupportSection/TechnicalSupportPage.qml)
# Documents declared "pragma Singleton".
set(ZV_QML_SINGLETONS
  global/colors.qml
  global/sizes.qml
  global/HvLanguage.qml
  store/viewportStore.qml)
# Documents the build generates (tools/langdb), relative to ZV_QML_GENERATED_DIR.
set(ZV_QML_GENERATED
  global/HvLanguageStructure.js)
