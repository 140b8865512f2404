# The QML documents of the application, relative to this folder, in resource layout.
set(ZV_QML_FILES
  main.qml
  global/qmldir
  global/colors.qml
  global/sizes.qml
  global/HvLanguage.qml
  global/VersionRules.js
  store/qmldir
  store/viewportStore.qml
  components/Layout/PageContent.qml
  components/Layout/TopNavBarContent.qml
  # The test results panel.
  components/MyDeviceSection/DeviceConnected/ResultRows.js
  components/MyDeviceSection/DeviceConnected/TestResultsWidget.qml
  components/MyDeviceSection/DeviceConnected/TopNavBarConnected.qml
  components/MyDeviceSection/DeviceConnected/PatientInfoWidget.qml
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
  components/Messages/BtSecurityMessage.qml
  components/Messages/UpdateMessage.qml
  components/Messages/QuickStartMessage.qml
  components/Loaders/LoadingIndicator.qml
  components/UI/SearchBarTopNavigation.qml
  components/UI/ScrollBarDefault.qml
  components/UI/HorizontalSeparator.qml
  components/UI/VerticalSeparator.qml
  components/UI/AndroidToast.qml
  components/UI/BatteryLevelIndicator.qml
  # Placeholders of pages that later work replaces.
  navigation_sections/LoginSection.qml
  navigation_sections/SupportSection.qml
  components/HamburgerMenu/HamburgerMenu.qml
  components/MyDeviceSection/DeviceSettings/SettingsFloatingMenu.qml
  components/Screening/ScreeningResultsPage.qml
  screens/MyDeviceSection/DeviceConnectedPage.qml
  screens/MyDeviceSection/ConnectedPageRules.js
  screens/MyDeviceSection/DeviceSettingsPage.qml
  screens/MyDeviceSection/DevelSettingsPage.qml
  screens/MyDeviceSection/DetailedResults.qml
  screens/PatientLog/RecordsPage.qml
  screens/PatientLog/PatientPage.qml
  # The device discovery page.
  screens/MyDeviceSection/DeviceNotConnectedPage.qml
  screens/MyDeviceSection/DeviceDiscovery.js
  components/MyDeviceSection/DeviceNotConnected/ListDevices.qml
  components/MyDeviceSection/DeviceNotConnected/BluetoothState.qml
  components/MyDeviceSection/DeviceNotConnected/TopNavBarNotConnected.qml)
# Documents declared "pragma Singleton".
set(ZV_QML_SINGLETONS
  global/colors.qml
  global/sizes.qml
  global/HvLanguage.qml
  store/viewportStore.qml)
# Documents the build generates (tools/langdb), relative to ZV_QML_GENERATED_DIR.
set(ZV_QML_GENERATED
  global/HvLanguageStructure.js)
