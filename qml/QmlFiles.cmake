# The QML documents of the application, relative to this folder, in resource layout.
set(ZV_QML_FILES
  main.qml)
# Documents declared "pragma Singleton".
set(ZV_QML_SINGLETONS)
