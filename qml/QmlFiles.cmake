# The QML documents of the application, relative to this folder, in resource layout.
set(ZV_QML_FILES
  main.qml
  global/qmldir
  global/colors.qml
  global/sizes.qml
  global/HvLanguage.qml
  store/qmldir
  store/viewportStore.qml
  components/Layout/PageContent.qml
  components/Layout/TopNavBarContent.qml)
# Documents declared "pragma Singleton".
set(ZV_QML_SINGLETONS
  global/colors.qml
  global/sizes.qml
  global/HvLanguage.qml
  store/viewportStore.qml)
# Documents the build generates (tools/langdb), relative to ZV_QML_GENERATED_DIR.
set(ZV_QML_GENERATED
  global/HvLanguageStructure.js)
