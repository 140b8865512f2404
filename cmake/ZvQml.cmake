# zv_add_qml_ui(<executable> <qml source dir> <files...>)
# Compiles the QML documents ahead of time into <executable>, laid out in the
# resources exactly as in the source folder, so "qrc:/main.qml" is the main document.
# Singletons are the files listed in ZV_QML_SINGLETONS (paths relative to the folder).
function(zv_add_qml_ui target dir)
  set(files "")
  foreach(f ${ARGN})
    set(abs ${dir}/${f})
    set_source_files_properties(${abs} PROPERTIES QT_RESOURCE_ALIAS ${f})
    if(f IN_LIST ZV_QML_SINGLETONS)
      set_source_files_properties(${abs} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
    endif()
    list(APPEND files ${abs})
  endforeach()
  qt_add_qml_module(${target}
    URI ZenvaraOne.Ui
    VERSION 1.0
    NO_RESOURCE_TARGET_PATH
    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${target}_qml/ZenvaraOne/Ui
    QML_FILES ${files})
endfunction()
